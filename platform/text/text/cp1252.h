// Windows-1252, the single-byte code page. The five bytes the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 control of the
// same value, as on Windows, so every byte survives a round trip.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// 0x80..0x9F; the rest of the code page is Latin-1.
inline constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Inline: the store decodes every byte of its data files through it.
inline char16_t decodeCp1252(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? cp1252High[byte - 0x80] : char16_t(byte);
}

// Nothing when the code page has no byte for `unit`.
std::optional<char> encodeCp1252(char16_t unit);

std::u16string fromCp1252(std::string_view bytes);

// A character the code page cannot hold becomes one '?' (a surrogate pair
// too, being one character).
std::string toCp1252(std::u16string_view text);

// Nothing when a character of `text` has no byte.
std::optional<std::string> toCp1252Exact(std::u16string_view text);

// Upper case within the code page: a-z and the accented lower-case letters
// (including š, œ, ž, ÿ) map to their capitals; every other byte is unchanged.
constexpr std::array<unsigned char, 256> makeCp1252UpperTable()
{
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(i);
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = static_cast<unsigned char>(c - 32);
    for (int c = 0xE0; c <= 0xFE; ++c) {
        if (c != 0xF7) // division sign
            table[c] = static_cast<unsigned char>(c - 32);
    }
    table[0x9A] = 0x8A; // š
    table[0x9C] = 0x8C; // œ
    table[0x9E] = 0x8E; // ž
    table[0xFF] = 0x9F; // ÿ
    return table;
}

inline constexpr std::array<unsigned char, 256> cp1252Upper = makeCp1252UpperTable();

inline char upperCp1252(char c) { return static_cast<char>(cp1252Upper[static_cast<unsigned char>(c)]); }

} // namespace text
