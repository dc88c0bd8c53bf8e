/*
 * Converts between UTF-16 and Windows-1252 bytes. Bytes 0x80 to 0x9F go through the cp1252High
 * table, and every other byte equals its code unit. Lossy and exact encoders share encodeCp1252
 * and differ only in how they treat units it cannot map.
 */
#include "text/cp1252.h"

#include <array>

namespace text {
namespace {

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

} // namespace

std::optional<char> encodeCp1252(char16_t unit)
{
    // ASCII and 0xA0 to 0xFF map straight across; for example, unit 0xE9 becomes byte 0xE9.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    // Otherwise searches the table linearly; an index i found there gives byte 0x80 + i.
    for (std::size_t i = 0; i < cp1252High.size(); ++i) {
        if (cp1252High[i] == unit)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

std::u16string fromCp1252(std::string_view bytes)
{
    // Produces exactly one UTF-16 unit per byte, since the code page never needs surrogates.
    std::u16string out(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = decodeCp1252(static_cast<unsigned char>(bytes[i]));
    return out;
}

std::string toCp1252(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A valid surrogate pair consumes two units but yields one '?'. A lone surrogate falls
        // through to encodeCp1252, which fails, so it also becomes '?'.
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            ++i; // one character outside the code page, one '?'
            bytes.push_back('?');
            continue;
        }
        bytes.push_back(encodeCp1252(text[i]).value_or('?'));
    }
    return bytes;
}

std::optional<std::string> toCp1252Exact(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    // Any surrogate unit fails here, so text outside the BMP always makes the result empty.
    for (char16_t unit : text) {
        const std::optional<char> b = encodeCp1252(unit);
        if (!b)
            return std::nullopt;
        bytes.push_back(*b);
    }
    return bytes;
}

} // namespace text
