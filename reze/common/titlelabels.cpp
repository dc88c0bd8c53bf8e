/*
 * Builds the stored states of the three concave labels from one helper and encodes them for
 * loading; colourTitle then sets a loaded label's text colour.
 */
#include "titlelabels.h"

#include "textcolours.h"

#include "ui/controlwidget.h"

namespace {

// Magenta on dark cyan, the stock font "MS Sans Serif" 9.75 point.
karvo::StoredState concaveLabel(const QString& text, std::int32_t width, std::int32_t height, std::int16_t fontChange)
{
    // Only the extent, text, colours and font change are set; every other field keeps the
    // StoredState defaults.
    karvo::StoredState s;
    s.extentWidth = width;
    s.extentHeight = height;
    s.text = text;
    s.foreColor = 0x00FF00FF;
    s.backColor = 0x00008080;
    s.fontChange = fontChange;
    return s;
}

} // namespace

std::vector<std::uint8_t> storedState(const karvo::StoredState& label)
{
    return karvo::encodeState(karvo::Effect::Concave, label);
}

const karvo::StoredState storedKarvo41 = concaveLabel(QStringLiteral("Brevalon"), 2355, 661, 0);
const karvo::StoredState storedKarvo42 = concaveLabel(QStringLiteral("Concave"), 2143, 450, 1);
const karvo::StoredState storedKarvo43 = concaveLabel(QStringLiteral("Concave"), 2143, 450, 1);

void colourTitle(ui::ControlWidget* title)
{
    // The widget's own palette changes only when the control accepts the new fore colour, and
    // colourText keeps that dark red readable on a dark desktop.
    if (title->put(DISPID_FORECOLOR, com::Variant::i4(192)))
        colourText(title, QPalette::WindowText, QColor(192, 0, 0), QPalette::Window, kClassicFace);
}
