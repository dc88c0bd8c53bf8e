#include "textcolours.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

double relativeLuminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// The contrast ratio of the accessibility guidelines (WCAG): from 1 (the
// same brightness) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double kLegibleContrast = 4.5;

} // namespace

void colourText(QWidget* widget, QPalette::ColorRole textRole, const QColor& text, QPalette::ColorRole backgroundRole,
                const QColor& chosenFor)
{
    QPalette palette = widget->palette();
    palette.setColor(textRole, text);
    if (contrastRatio(text, palette.color(backgroundRole)) < kLegibleContrast) {
        palette.setColor(backgroundRole, chosenFor);
        // A label shows its window's background unless it paints its own.
        if (backgroundRole == QPalette::Window)
            widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}
