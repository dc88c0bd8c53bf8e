/*
 * Reads and writes the little-endian byte stream of one control's stored state. Reader takes
 * fixed-size numbers, byte runs and counted strings from a ByteSource and latches a single failure
 * flag, so a caller can read several fields and check ok() once. Writer appends the same forms to
 * a byte vector. decodeState works on a copy and commits it to out only after every field has
 * arrived and passed its checks. encodeState writes the fields in the same order, so the font
 * block and the Shadow-only pair appear exactly when the mask and the effect call for them.
 */
#include "karvo/stored_state.h"

#include <text/cp1252.h>

#include <algorithm>
#include <cstring>

namespace karvo {

const char* describe(StateError error)
{
    switch (error) {
    case StateError::None: return "no error";
    case StateError::Truncated: return "the stored state ends inside a field";
    case StateError::UnknownVersion: return "the stored state has an unknown version";
    case StateError::UnknownStockMask: return "the stored state holds unknown stock properties";
    case StateError::UnknownFontObject: return "the stored font is not a standard font object";
    case StateError::BadFontData: return "the stored font data has an unknown version";
    case StateError::FontTooLarge: return "the stored font is larger than 2160 points";
    }
    return "unknown error";
}

bool MemorySource::read(std::span<std::uint8_t> out)
{
    // Comparing against the remaining count cannot overflow the way pos_ + size could; a read that
    // does not fit copies nothing and leaves the position where it was.
    if (out.size() > bytes_.size() - pos_)
        return false;
    std::copy_n(bytes_.begin() + std::ptrdiff_t(pos_), out.size(), out.begin());
    pos_ += out.size();
    return true;
}

namespace {

// The standard font object's class identifier as a stream holds it.
constexpr std::array<std::uint8_t, 16> classBytes(const GUID& id)
{
    std::array<std::uint8_t, 16> b{};
    // Data1, Data2 and Data3 go low byte first and Data4 as stored, which gives the identifier's
    // stream byte order, so decodeState can compare the two arrays byte by byte.
    for (std::size_t i = 0; i < 4; ++i)
        b[i] = std::uint8_t(id.Data1 >> (8 * i));
    for (std::size_t i = 0; i < 2; ++i) {
        b[4 + i] = std::uint8_t(id.Data2 >> (8 * i));
        b[6 + i] = std::uint8_t(id.Data3 >> (8 * i));
    }
    for (std::size_t i = 0; i < 8; ++i)
        b[8 + i] = id.Data4[i];
    return b;
}

constexpr std::array<std::uint8_t, 16> standardFontClassBytes = classBytes(CLSID_StdFont);

QString fromAnsi(const std::string& bytes)
{
    QString decoded(qsizetype(bytes.size()), Qt::Uninitialized);
    // Each byte maps to exactly one UTF-16 unit, so the decoded length equals the byte count.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        decoded[qsizetype(i)] = QChar(text::decodeCp1252(std::uint8_t(bytes[i])));
    return decoded;
}

std::u16string_view unitsOf(const QString& value) { return {QStringView(value).utf16(), std::size_t(value.size())}; }

class Reader {
public:
    explicit Reader(ByteSource& source) : source_(source) {}

    bool ok() const { return ok_; }

    template <typename T>
    T number()
    {
        std::array<std::uint8_t, sizeof(T)> b{};
        // Once ok_ is false no further bytes are read, and every later number returns zero.
        if (!ok_ || !source_.read(b)) {
            ok_ = false;
            return T{};
        }
        std::make_unsigned_t<T> v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            v |= std::make_unsigned_t<T>(std::make_unsigned_t<T>(b[i]) << (8 * i));
        return T(v);
    }

    // `n` bytes, taken in slices so that a length read from the stream
    // never decides an allocation before its bytes have arrived.
    std::string bytes(std::uint64_t n)
    {
        std::string out;
        constexpr std::size_t slice = 64 * 1024;
        while (ok_ && out.size() < n) {
            // A request for 200000 bytes grows the string by 65536, 65536, 65536 and 3392 bytes,
            // and each slice is filled before the next is allocated.
            const std::size_t take = std::size_t(std::min<std::uint64_t>(slice, n - out.size()));
            const std::size_t at = out.size();
            out.resize(at + take);
            if (!source_.read({reinterpret_cast<std::uint8_t*>(out.data()) + at, take}))
                ok_ = false;
        }
        // A failed read discards whatever part did arrive.
        return ok_ ? out : std::string();
    }

    // A counted string in any of its forms.
    QString text()
    {
        bool wide = false;
        // A first byte below 0xFF is the length itself. 0xFF and then a 16-bit value gives lengths
        // up to 0xFFFD, and 0xFFFF after it escapes to a 32-bit length. 0xFFFE after it marks
        // UTF-16 text, whose own length follows in the same three forms.
        std::uint64_t n = number<std::uint8_t>();
        if (n == 0xFF) {
            n = number<std::uint16_t>();
            if (n == 0xFFFE) {
                wide = true;
                n = number<std::uint8_t>();
                if (n == 0xFF)
                    n = number<std::uint16_t>();
            }
            if (n == 0xFFFF)
                n = number<std::uint32_t>();
        }
        if (!wide)
            return fromAnsi(bytes(n));
        // For wide text, n counts UTF-16 units, so twice as many bytes are read; each unit is put
        // together low byte first.
        const std::string raw = bytes(n * 2);
        QString out;
        out.reserve(qsizetype(n));
        for (std::size_t i = 0; i + 1 < raw.size(); i += 2)
            out.append(QChar(char16_t(std::uint8_t(raw[i]) | std::uint8_t(raw[i + 1]) << 8)));
        return out;
    }

private:
    ByteSource& source_;
    bool ok_ = true;
};

class Writer {
public:
    template <typename T>
    void number(T value)
    {
        // Converting to the unsigned type makes negative values, such as the int16_t fields, come
        // out as their two's-complement bytes.
        auto v = std::make_unsigned_t<T>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            out.push_back(std::uint8_t(v >> (8 * i)));
    }

    void length(std::size_t n)
    {
        // These limits mirror the reader. A length of 254 takes one byte, and 255 becomes FF FF
        // 00. From 0xFFFE upward the seven-byte form is used, because 0xFFFE and 0xFFFF are
        // reserved marks in the 16-bit field.
        if (n < 0xFF) {
            number(std::uint8_t(n));
        } else if (n < 0xFFFE) {
            number(std::uint8_t(0xFF));
            number(std::uint16_t(n));
        } else {
            number(std::uint8_t(0xFF));
            number(std::uint16_t(0xFFFF));
            number(std::uint32_t(n));
        }
    }

    void text(const QString& value)
    {
        // Text whose every character has an exact single-byte form is stored narrow; any other
        // text takes the wide form, whose length counts UTF-16 units.
        if (const std::optional<std::string> ansi = text::toCp1252Exact(unitsOf(value))) {
            length(ansi->size());
            out.insert(out.end(), ansi->begin(), ansi->end());
            return;
        }
        number(std::uint8_t(0xFF));
        number(std::uint16_t(0xFFFE));
        length(std::size_t(value.size()));
        for (QChar c : value)
            number(std::uint16_t(c.unicode()));
    }

    std::vector<std::uint8_t> out;
};

} // namespace

StateError decodeState(Effect effect, ByteSource& source, StoredState& out)
{
    Reader in(source);
    // Decoding into a copy leaves out untouched on every early return, and fields whose mask bit
    // is clear keep out's values.
    StoredState s = out;

    s.version = in.number<std::uint32_t>();
    if (!in.ok())
        return StateError::Truncated;
    // A version equal to or older than stateVersion is read with the same layout; only a newer one
    // is refused.
    if (s.version > stateVersion)
        return StateError::UnknownVersion;
    s.extentWidth = in.number<std::int32_t>();
    s.extentHeight = in.number<std::int32_t>();
    s.stockMask = in.number<std::uint32_t>();
    if (!in.ok())
        return StateError::Truncated;
    if (s.stockMask & ~stockAll)
        return StateError::UnknownStockMask;

    if (s.stockMask & stockText)
        s.text = in.text();
    if (s.stockMask & stockForeColor)
        s.foreColor = in.number<std::uint32_t>();
    if (s.stockMask & stockBackColor)
        s.backColor = in.number<std::uint32_t>();
    if (s.stockMask & stockFont) {
        const auto present = in.number<std::uint8_t>();
        std::array<std::uint8_t, 16> clsid{};
        for (std::uint8_t& b : clsid)
            b = in.number<std::uint8_t>();
        if (!in.ok())
            return StateError::Truncated;
        // The byte must be 0 and the class identifier must be the standard font's; otherwise the
        // font data that follows is not read.
        if (present != 0 || clsid != standardFontClassBytes)
            return StateError::UnknownFontObject;
        const auto fontVersion = in.number<std::uint8_t>();
        if (in.ok() && fontVersion != com::kFontStreamVersion)
            return StateError::BadFontData;
        s.font.charSet = in.number<std::uint16_t>();
        s.font.style = in.number<std::uint8_t>();
        s.font.weight = in.number<std::uint16_t>();
        s.font.size = in.number<std::uint32_t>();
        // The length is one byte, so a name holds at most 255 characters. If that read fails,
        // bytes(0) returns an empty string and the flag stays false.
        s.font.name = fromAnsi(in.bytes(in.number<std::uint8_t>()));
        if (in.ok() && s.font.size > maxFontSize)
            return StateError::FontTooLarge;
    }

    if (effect == Effect::Shadow) {
        s.shadowLength = in.number<std::int16_t>();
        s.shadowDirection = in.number<std::int16_t>();
    }
    // FontChange is read for every effect, and comes after the Shadow pair.
    s.fontChange = in.number<std::int16_t>();
    if (!in.ok())
        return StateError::Truncated;
    out = s;
    return StateError::None;
}

std::vector<std::uint8_t> encodeState(Effect effect, const StoredState& s)
{
    Writer w;
    // Always writes the current version, whatever version was read, and leaves out mask bits
    // outside stockAll so the mask agrees with the fields written.
    w.number(stateVersion);
    w.number(s.extentWidth);
    w.number(s.extentHeight);
    w.number(std::uint32_t(s.stockMask & stockAll));
    if (s.stockMask & stockText)
        w.text(s.text);
    if (s.stockMask & stockForeColor)
        w.number(s.foreColor);
    if (s.stockMask & stockBackColor)
        w.number(s.backColor);
    if (s.stockMask & stockFont) {
        w.number(std::uint8_t(0));
        w.out.insert(w.out.end(), standardFontClassBytes.begin(), standardFontClassBytes.end());
        w.number(com::kFontStreamVersion);
        w.number(s.font.charSet);
        w.number(s.font.style);
        w.number(s.font.weight);
        w.number(s.font.size);
        // The name has a one-byte length; characters without a
        // single-byte form cannot be stored and become '?'.
        std::string name;
        // Taking at most 255 characters keeps the one-byte length exact, because each character
        // produces exactly one byte.
        for (QChar c : s.font.name.left(255))
            name += text::encodeCp1252(c.unicode()).value_or('?');
        w.number(std::uint8_t(name.size()));
        w.out.insert(w.out.end(), name.begin(), name.end());
    }
    if (effect == Effect::Shadow) {
        w.number(s.shadowLength);
        w.number(s.shadowDirection);
    }
    w.number(s.fontChange);
    return std::move(w.out);
}

} // namespace karvo
