/*
 * Creates the General property page widget for one effect. It lays the page out in dialog-style
 * units: a quarter of the average character width across and an eighth of the font height down.
 * Every page gets a hidden Timer check box at an effect-specific position, and the SemiTransparent
 * page also gets a hidden slider and label. The page is created with the given parent.
 */
#include "karvo/property_pages.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QSlider>
#include <QWidget>

namespace karvo {

namespace {

struct CheckBoxItem {
    int x, y, width, height;
};

// Item 201 of each page: the "Timer" check box.
constexpr CheckBoxItem timerBoxes[5] = {
    {7, 89, 76, 14}, {7, 88, 116, 15}, {7, 54, 94, 13}, {7, 54, 111, 14}, {202, 88, 41, 15},
};

} // namespace

QWidget* createPageDialog(Effect effect, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("General"));
    page->setWindowTitle(QStringLiteral("General"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    page->setFont(font);
    const QFontMetricsF m(font);
    // If the average width is 6 px and the height is 16 px, then ux = 1.5 and uy = 2, so the 250
    // by 110 page becomes 375 by 220 pixels.
    const double ux = m.averageCharWidth() / 4.0, uy = m.height() / 8.0;
    auto rect = [&](int x, int y, int w, int h) {
        return QRect(qRound(x * ux), qRound(y * uy), qRound(w * ux), qRound(h * uy));
    };
    page->setFixedSize(rect(0, 0, 250, 110).size());

    // Indexed by Effect minus 1, so Effect values must run from 1 to 5.
    const CheckBoxItem& t = timerBoxes[std::size_t(effect) - 1];
    auto* timer = new QCheckBox(QStringLiteral("Timer"), page);
    // The object names carry the item numbers 201 and 202, so these items can be found by name.
    timer->setObjectName(QStringLiteral("201"));
    timer->setGeometry(rect(t.x, t.y, t.width, t.height));
    timer->hide();
    if (effect == Effect::SemiTransparent) {
        auto* track = new QSlider(Qt::Horizontal, page);
        track->setObjectName(QStringLiteral("202"));
        track->setTickPosition(QSlider::TicksBothSides);
        track->setGeometry(rect(109, 78, 134, 25));
        track->hide();
        auto* label = new QLabel(QStringLiteral("Transparent (0-100 %)"), page);
        label->setGeometry(rect(7, 86, 67, 17));
        label->hide();
    }
    return page;
}

} // namespace karvo
