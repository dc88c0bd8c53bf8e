// Colours as the text-effect controls see them: 0x00BBGGRR direct colours
// and the ActiveX colour values that may name a system colour instead.
#pragma once

#include <QPalette>
#include <QRgb>

#include <cstdint>
#include <optional>

namespace gdi {

// A direct colour, 0x00BBGGRR (red in the low byte).
using ColorRef = std::uint32_t;

constexpr ColorRef rgb(int r, int g, int b)
{
    return ColorRef(r & 0xFF) | ColorRef(g & 0xFF) << 8 | ColorRef(b & 0xFF) << 16;
}
constexpr int redOf(ColorRef c) { return int(c & 0xFF); }
constexpr int greenOf(ColorRef c) { return int(c >> 8 & 0xFF); }
constexpr int blueOf(ColorRef c) { return int(c >> 16 & 0xFF); }

constexpr QRgb toQRgb(ColorRef c) { return qRgb(redOf(c), greenOf(c), blueOf(c)); }
constexpr ColorRef fromQRgb(QRgb c) { return rgb(qRed(c), qGreen(c), qBlue(c)); }

// The system colour that an index names (0..30, as the Windows colour
// indices), taken from the palette; nothing for an index that names none.
std::optional<ColorRef> systemColour(int index, const QPalette& palette);

// Translates an ActiveX colour value: high byte 0x00 is a direct colour,
// 0x80 a system colour by the index in the low byte, 0x02 a palette-relative
// colour (its RGB part, as there is no palette). Any other value names no
// colour and gives nothing.
std::optional<ColorRef> translateColour(std::uint32_t oleColour, const QPalette& palette);

} // namespace gdi
