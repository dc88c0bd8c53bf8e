// Text colours a window chooses for itself, and the backgrounds they need.
// The colours were chosen for the light grey and pale yellow of the desktop
// the program was first drawn for. A desktop with a dark colour scheme gives
// the window dark backgrounds, on which a dark green or dark red text cannot
// be read: such a text brings the light background it was chosen for along.
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// The pale yellow of tool tips and the light grey of windows on the desktop
// the program's text colours were chosen for.
inline const QColor kClassicToolTip(255, 255, 225);
inline const QColor kClassicFace(240, 240, 240);

// Gives `widget` the text colour `text` (in the role `textRole`). The
// background (the role `backgroundRole`) stays the one the widget has where
// the text can be read on it (a contrast of 4.5:1 as the accessibility
// guidelines ask for), and becomes `chosenFor` where it cannot; a
// widget that lets its window's background show through then paints its own.
void colourText(QWidget* widget, QPalette::ColorRole textRole, const QColor& text, QPalette::ColorRole backgroundRole,
                const QColor& chosenFor);
