/*
 * Converts between single-byte text and QString one byte to one character: bytes with a table
 * entry map through it, and every other byte keeps its own value. toAnsi reverses this and returns
 * nothing when any character has no byte.
 */
#include "karvo/ansi_text.h"

#include <array>

namespace karvo {

namespace {

// Bytes 0x80..0x9F; 0 where Windows-1252 leaves the byte undefined (it then
// stands for the control character of the same value).
constexpr std::array<char16_t, 32> high{{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
}};

char16_t decodeByte(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F && high[b - 0x80] != 0)
        return high[b - 0x80];
    return b;
}

} // namespace

QString fromAnsi(const std::string& bytes)
{
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (char c : bytes)
        text.append(QChar(decodeByte(static_cast<unsigned char>(c))));
    return text;
}

std::optional<std::string> toAnsi(const QString& text)
{
    std::string bytes;
    bytes.reserve(std::size_t(text.size()));
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        // The third clause is reached only for c of 0x80 or more, so the index is in range;
        // undefined slots pass through as their own byte, just as in decodeByte.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF) || (c <= 0x9F && high[c - 0x80] == 0)) {
            bytes.push_back(char(c));
            continue;
        }
        int found = -1;
        for (std::size_t i = 0; i < high.size(); ++i)
            if (high[i] == c)
                found = int(i);
        if (found < 0)
            return std::nullopt;
        bytes.push_back(char(0x80 + found));
    }
    return bytes;
}

} // namespace karvo
