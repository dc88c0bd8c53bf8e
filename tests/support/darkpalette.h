#pragma once
// A dark colour scheme for the whole application, as a desktop with a dark
// theme gives it, and how legible the text drawn on the windows is then.
#include <QApplication>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace support {

// Light text on dark grey everywhere, tool tips included, for as long as it lives.
class DarkPalette {
public:
    DarkPalette() : before_(QApplication::palette())
    {
        QPalette dark;
        const QColor light(252, 252, 252);
        for (auto [role, colour] : {std::pair{QPalette::Window, QColor(49, 54, 59)},
                                    {QPalette::Base, QColor(35, 38, 41)},
                                    {QPalette::AlternateBase, QColor(49, 54, 59)},
                                    {QPalette::Button, QColor(49, 54, 59)},
                                    {QPalette::ToolTipBase, QColor(49, 54, 59)},
                                    {QPalette::Highlight, QColor(61, 174, 233)},
                                    {QPalette::WindowText, light},
                                    {QPalette::Text, light},
                                    {QPalette::ButtonText, light},
                                    {QPalette::ToolTipText, light},
                                    {QPalette::HighlightedText, light}})
            dark.setColor(role, colour);
        QApplication::setPalette(dark);
    }
    ~DarkPalette() { QApplication::setPalette(before_); }
    DarkPalette(const DarkPalette&) = delete;
    DarkPalette& operator=(const DarkPalette&) = delete;

private:
    QPalette before_;
};

// The contrast ratio of the accessibility guidelines (WCAG), 1 to 21.
inline double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most pixels of the image have: the background of a text.
inline QColor backgroundOf(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb most = 0;
    int mostCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > mostCount)
            most = it.key(), mostCount = it.value();
    return QColor::fromRgb(most);
}

// The contrast of a text drawn in the image: between its background and
// the pixel that stands out from it most, the text's own colour where it is
// not blended with the background. 1 when nothing is drawn.
inline double inkContrast(const QImage& image)
{
    const QColor background = backgroundOf(image);
    double best = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, contrast(image.pixelColor(x, y), background));
    return best;
}

} // namespace support
