// The stored state of one text-effect control, as the byte stream that a
// container keeps (all numbers little-endian):
//
//   offset    size    field
//   0         4       state version, 0x00010000 (major 1, minor 0)
//   4         4       extent width of the control, 0.01 mm
//   8         4       extent height, 0.01 mm
//   12        4       mask of the stock properties that follow, 0x1D:
//                     BackColor 0x01, Font 0x04, ForeColor 0x08, Text 0x10
//   16        1 + n   Text: length byte n, n single-byte characters
//   17 + n    4       ForeColor
//   21 + n    4       BackColor
//   25 + n    1       Font: 0x00, a font object follows
//   26 + n    16      class identifier of the standard font object
//   42 + n    11 + m  the font's data in the standard font object's stream
//                     form (com/font.h): version 1 (1), character set (2),
//                     style bits (1), weight (2), size in 1/10000 point (4),
//                     name length m (1), m name characters
//   53 + n + m        the control's own values, 16 bits each:
//                     Shadow: ShadowLength, ShadowDirection, FontChange;
//                     the other four: FontChange
//
// A stock property whose mask bit is clear is absent from the stream.
// Texts of 255 bytes or more, and texts with characters outside the
// single-byte set, take the longer forms of a counted string: 0xFF then a
// 16-bit length (below 0xFFFE), or 0xFF 0xFFFF then a 32-bit length; a
// 16-bit mark 0xFFFE after a first 0xFF announces UTF-16 characters.
// State of an older version has the same layout.
#pragma once

#include "karvo/effect.h"

#include <com/font.h>

#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace karvo {

inline constexpr std::uint32_t stateVersion = 0x00010000;

inline constexpr std::uint32_t stockBackColor = 0x01;
inline constexpr std::uint32_t stockFont = 0x04;
inline constexpr std::uint32_t stockForeColor = 0x08;
inline constexpr std::uint32_t stockText = 0x10;
inline constexpr std::uint32_t stockAll = stockBackColor | stockFont | stockForeColor | stockText;

// The largest font size a stored state may hold: the most a standard font
// object takes. The font's style bits are com::kFontItalic and its siblings.
inline constexpr std::uint32_t maxFontSize = std::uint32_t(com::kMaxFontSize);

struct StoredFont {
    std::uint16_t charSet = 0;
    std::uint8_t style = 0; // com::kFontItalic | com::kFontUnderline | com::kFontStrikethrough
    std::uint16_t weight = 400;
    std::uint32_t size = 97500; // 1/10000 point
    QString name = QStringLiteral("MS Sans Serif");

    bool operator==(const StoredFont&) const = default;
};

struct StoredState {
    std::uint32_t version = stateVersion;
    std::int32_t extentWidth = 0;
    std::int32_t extentHeight = 0;
    std::uint32_t stockMask = stockAll;
    QString text;
    std::uint32_t foreColor = 0;
    std::uint32_t backColor = 0;
    StoredFont font;
    std::int16_t shadowLength = 5;
    std::int16_t shadowDirection = 2;
    std::int16_t fontChange = 0;

    bool operator==(const StoredState&) const = default;
};

enum class StateError {
    None,
    Truncated,         // the stream ends inside a field
    UnknownVersion,    // a version newer than this module's
    UnknownStockMask,  // stock properties this control does not keep
    UnknownFontObject, // no standard font object where the font belongs
    BadFontData,       // the font's data has a version this module cannot read
    FontTooLarge,      // a font size beyond the largest a font object takes
};

const char* describe(StateError error);

// Where the decoder gets bytes: all `out.size()` bytes, or false.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual bool read(std::span<std::uint8_t> out) = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool read(std::span<std::uint8_t> out) override;
    std::size_t consumed() const { return pos_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Reads one stored state; on failure `out` is left as it was. The stored
// version is kept in `out.version`; saving writes stateVersion again.
StateError decodeState(Effect effect, ByteSource& source, StoredState& out);

std::vector<std::uint8_t> encodeState(Effect effect, const StoredState& state);

} // namespace karvo
