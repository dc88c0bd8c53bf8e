#include "store/cp1252.h"

#include <array>
#include <cstdint>

namespace store {
namespace {

// 0x80..0x9F; the five unassigned bytes decode to the C1 control of the same
// value, as Windows does, so every byte survives a round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t decode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

char encode(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == unit)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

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

}  // namespace

QString fromCp1252(std::string_view bytes)
{
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = QChar(decode(static_cast<unsigned char>(bytes[i])));
    return text;
}

std::string toCp1252(QStringView text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;  // one character outside the code page, one '?'
            bytes.push_back('?');
            continue;
        }
        bytes.push_back(encode(c.unicode()));
    }
    return bytes;
}

char upperCp1252(char c)
{
    return static_cast<char>(kUpper[static_cast<unsigned char>(c)]);
}

std::string upperCp1252(std::string_view bytes)
{
    std::string upper(bytes);
    for (char& c : upper)
        c = upperCp1252(c);
    return upper;
}

}  // namespace store
