/*
 * Draws a push button's bevel through the current style, then paints the picture and caption
 * itself. The picture goes at the left, vertically centred, and the caption is centred and
 * word-wrapped in the space that remains.
 */
#include "ui/button3d.h"

#include <QPixmap>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace ui {

Button3D::Button3D(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    // Command buttons of this kind never take Enter from a text box.
    setAutoDefault(false);
}

void Button3D::setPicture(const QPixmap& picture)
{
    setIcon(QIcon(picture));
    // Sizes the icon to the pixmap, so the picture is painted at its own size.
    setIconSize(picture.size());
}

void Button3D::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // Shifts the contents one pixel down and right while the button is pressed, so they sink with
    // the bevel.
    if (isDown())
        area.translate(1, 1);
    if (!icon().isNull()) {
        const QSize size = iconSize();
        const QRect picture(area.left() + 2, area.center().y() - size.height() / 2 + 1, size.width(), size.height());
        icon().paint(&painter, picture, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        // The caption area starts 4 pixels right of the picture, so text centres in the space
        // beside the picture, not over it.
        area.setLeft(picture.right() + 4);
    }
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text());
}

} // namespace ui
