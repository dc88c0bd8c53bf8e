#include "text/cp1252.h"

#include <array>

namespace text {
namespace {

// 0x80..0x9F.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr std::array<unsigned char, 256> makeUpperTable()
{
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(i);
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = static_cast<unsigned char>(c - 32);
    for (int c = 0xE0; c <= 0xFE; ++c) {
        if (c != 0xF7)  // division sign
            table[c] = static_cast<unsigned char>(c - 32);
    }
    table[0x9A] = 0x8A;  // š
    table[0x9C] = 0x8C;  // œ
    table[0x9E] = 0x8E;  // ž
    table[0xFF] = 0x9F;  // ÿ
    return table;
}

constexpr std::array<unsigned char, 256> kUpper = makeUpperTable();

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

char16_t decodeCp1252(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHigh[byte - 0x80];
    return byte;
}

std::optional<char> encodeCp1252(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == unit)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

std::u16string fromCp1252(std::string_view bytes)
{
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
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            ++i;  // one character outside the code page, one '?'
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
    for (char16_t unit : text) {
        const std::optional<char> b = encodeCp1252(unit);
        if (!b)
            return std::nullopt;
        bytes.push_back(*b);
    }
    return bytes;
}

char upperCp1252(char c)
{
    return static_cast<char>(kUpper[static_cast<unsigned char>(c)]);
}

}  // namespace text
