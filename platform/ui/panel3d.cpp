/*
 * A raised panel with a 2-pixel frame. It paints its frame first, then draws the caption inside
 * the contents rectangle with the chosen alignment.
 */
#include "ui/panel3d.h"

#include <QPainter>

namespace ui {

Panel3D::Panel3D(const QString& caption, QWidget* parent) : QFrame(parent), caption_(caption)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    // Fills the background, so children and the caption sit on the palette colour and not on
    // whatever lies beneath.
    setAutoFillBackground(true);
}

void Panel3D::setCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

void Panel3D::setCaptionAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
}

void Panel3D::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (caption_.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // A caption that is not centred keeps 6 pixels from each edge; a centred one needs no margin.
    const int margin = alignment_ == Qt::AlignCenter ? 0 : 6;
    painter.drawText(contentsRect().adjusted(margin, margin, -margin, -margin), int(alignment_), caption_);
}

} // namespace ui
