// The window's three title labels: concave text-effect controls of the
// control library, kept as the stored state the window loads them from.
#pragma once

#include <com/types.h>

#include <QRect>
#include <cstdint>
#include <string_view>
#include <vector>

// The concave text-effect label "KARVO.Karvo4Ctrl.1".
inline constexpr CLSID CLSID_Karvo4 = com::guid("01D5DA1A-97D9-4B36-AD9E-805DAD106BBD");

// The stored state of one concave label (all numbers little-endian):
//
//   offset    size    field
//   0         4       state version 0x00010000
//   4         4       extent width, 0.01 mm
//   8         4       extent height, 0.01 mm
//   12        4       stock properties that follow: 0x1D
//   16        1 + n   Text: length n, n single-byte characters
//   17 + n    4       ForeColor 0x00FF00FF
//   21 + n    4       BackColor 0x00008080
//   25 + n    1       Font: 0x00, then the standard font object's
//   26 + n    16      class identifier
//   42 + n    11 + m  font data: version 1, character set 0 (2), style 0,
//                     weight 400 (2), size in 1/10000 point (4), name length
//                     m, "MS Sans Serif"
//   53 + n + m  2     FontChange: 0 draws with the control's built-in font
struct StoredLabel {
    std::string_view text;
    std::int32_t extentWidth;
    std::int32_t extentHeight;
    std::uint32_t fontSize;
    std::int16_t fontChange;
};

std::vector<std::uint8_t> storedState(const StoredLabel& label);

// "Brevalon" in the built-in font.
inline constexpr StoredLabel storedKarvo41{"Brevalon", 2355, 661, 97500, 0};
// "Concave" in MS Sans Serif 9.75 point; start-up gives them the version.
inline constexpr StoredLabel storedKarvo42{"Concave", 2143, 450, 97500, 1};
inline constexpr StoredLabel storedKarvo43{"Concave", 2143, 450, 97500, 1};
