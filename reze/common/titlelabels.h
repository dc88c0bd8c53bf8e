// The window's three title labels: concave text-effect controls of the
// control library, kept as the stored state the window loads them from.
#pragma once

#include <com/types.h>
#include <karvo/stored_state.h>

#include <cstdint>
#include <vector>

namespace ui {
class ControlWidget;
}

// The concave text-effect label "KARVO.Karvo4Ctrl.1".
inline constexpr CLSID CLSID_Karvo4 = com::guid("01D5DA1A-97D9-4B36-AD9E-805DAD106BBD");

// The bytes a concave label loads from.
std::vector<std::uint8_t> storedState(const karvo::StoredState& label);

// "Brevalon" in the built-in font (FontChange 0).
extern const karvo::StoredState storedKarvo41;
// "Concave" in MS Sans Serif 9.75 point; start-up gives them the version.
extern const karvo::StoredState storedKarvo42;
extern const karvo::StoredState storedKarvo43;

// Turns a title label's text dark red (RGB 192, 0, 0), on a background that
// text can be read on.
void colourTitle(ui::ControlWidget* title);
