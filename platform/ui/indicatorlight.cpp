/*
 * Blinks only while shown: showEvent lights it and starts the timer, each tick flips lit_ and
 * repaints, and hideEvent stops the timer. The accessible name is rebuilt from the warning
 * whenever the warning or the visibility changes.
 */
#include "ui/indicatorlight.h"

#include <QPainter>

namespace ui {

IndicatorLight::IndicatorLight(QWidget* parent) : QWidget(parent)
{
    blink_.setInterval(blinkMilliseconds);
    connect(&blink_, &QTimer::timeout, this, &IndicatorLight::toggle);
}

void IndicatorLight::setWarning(const QString& warning)
{
    warning_ = warning;
    nameState();
}

void IndicatorLight::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    nameState();
}

void IndicatorLight::nameState()
{
    if (!warning_.isEmpty())
        setAccessibleName(warning_ + (isHidden() ? QStringLiteral(", not lit") : QStringLiteral(", lit")));
}

void IndicatorLight::toggle()
{
    lit_ = !lit_;
    update();
}

void IndicatorLight::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Every showing starts lit, whatever state the last blink left.
    lit_ = true;
    blink_.start();
}

void IndicatorLight::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    blink_.stop();
}

void IndicatorLight::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(64, 0, 0), 1));
    painter.setBrush(currentColor());
    // Insets the ellipse by half a pixel so the antialiased 1-pixel outline is not clipped at the
    // widget's edges.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace ui
