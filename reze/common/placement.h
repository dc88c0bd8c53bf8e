// Putting a named control on a window: its name (the objectName tests and
// screen readers find it by), its place and its tool tip.
#pragma once

#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>

// Positions are kept in twips as drawn; 15 twips make a pixel.
inline int px(int twips) { return (twips + 7) / 15; }
inline QRect twips(int left, int top, int width, int height) { return {px(left), px(top), px(width), px(height)}; }

template <class W>
W* place(W* widget, const char* name, const QRect& at, const QString& tip = {})
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(at);
    if (!tip.isEmpty()) {
        widget->setToolTip(tip);
        widget->setAccessibleDescription(tip.trimmed());
    }
    return widget;
}

inline QFont namedFont(const char* family, double points, bool bold = false)
{
    QFont f{QString::fromLatin1(family)};
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Our sans-serif face is a little wider than the one these widths were drawn
// for; a right-aligned caption that no longer fits grows to the left so that
// none of it is cut and its right edge stays where it was.
inline void fitRightAligned(QLabel* label)
{
    const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2;
    QRect at = label->geometry();
    if (needed > at.width())
        at.setLeft(at.right() + 1 - needed);
    label->setGeometry(at);
}

inline QLabel* rightAligned(QLabel* label)
{
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}
