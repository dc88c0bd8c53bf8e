/*
 * Each function paints one picture with QPainter onto a fresh transparent square from blank(), so
 * every pixel it leaves untouched stays see-through; the sizes run from the 32-pixel icon down to
 * the 20-pixel button pictures.
 */
#include "pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QPixmap blank(int size)
{
    QPixmap pixmap(size, size);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before anything is
    // drawn.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

// A red apple with a green leaf.
QPixmap programIcon()
{
    QPixmap pixmap = blank(32);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(96, 0, 0), 1));
    p.setBrush(QColor(200, 16, 16));
    p.drawEllipse(QRectF(4, 8, 24, 22));
    p.setPen(QPen(QColor(90, 50, 0), 2));
    // The stem is drawn before the leaf, so the leaf covers its top end.
    p.drawLine(QPointF(16, 10), QPointF(17, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 128, 0));
    QPainterPath leaf;
    // Two quadratic curves, out to (27, 4) and back to the start, close the leaf into a pointed
    // lens.
    leaf.moveTo(17, 6);
    leaf.quadTo(22, 0, 27, 4);
    leaf.quadTo(22, 9, 17, 6);
    p.drawPath(leaf);
    p.setBrush(QColor(255, 160, 160));
    // A small pink ellipse on the apple's left side, drawn last so it lies over the red.
    p.drawEllipse(QRectF(9, 13, 5, 7));
    return pixmap;
}

// An open book.
QPixmap historyPicture()
{
    QPixmap pixmap = blank(20);
    QPainter p(&pixmap);
    p.setPen(QColor(0, 0, 96));
    p.setBrush(QColor(255, 255, 224));
    p.drawRect(2, 4, 7, 12);
    p.drawRect(10, 4, 7, 12);
    // y takes 7, 10 and 13: three text lines on each page.
    for (int y = 7; y <= 13; y += 3) {
        p.drawLine(4, y, 7, y);
        p.drawLine(12, y, 15, y);
    }
    return pixmap;
}

// A globe.
QPixmap websitePicture()
{
    QPixmap pixmap = blank(24);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 64, 128), 1.2));
    p.setBrush(QColor(128, 192, 255));
    p.drawEllipse(QRectF(2, 2, 20, 20));
    p.setBrush(Qt::NoBrush);
    // A narrower ellipse with no fill draws the curved meridian, and the blue of the globe shows
    // through it.
    p.drawEllipse(QRectF(8, 2, 8, 20));
    p.drawLine(QPointF(2, 12), QPointF(22, 12));
    p.drawLine(QPointF(4, 7), QPointF(20, 7));
    p.drawLine(QPointF(4, 17), QPointF(20, 17));
    return pixmap;
}

// A blue "i".
QPixmap nutrientsPicture()
{
    QPixmap pixmap = blank(20);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 64, 160));
    p.drawEllipse(QRectF(1, 1, 18, 18));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(8.5, 4, 3, 3));
    p.drawRect(QRectF(8.5, 8.5, 3, 7));
    return pixmap;
}

// A door.
QPixmap quitPicture()
{
    QPixmap pixmap = blank(22);
    QPainter p(&pixmap);
    p.setPen(QColor(64, 32, 0));
    p.setBrush(QColor(160, 96, 32));
    p.drawRect(5, 2, 12, 18);
    p.setBrush(QColor(255, 215, 0));
    p.drawEllipse(13, 10, 2, 2);
    return pixmap;
}
