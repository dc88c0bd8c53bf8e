// One rule for BSTR: a 4-byte byte-length prefix, the text, a terminating
// NUL char16_t; every size is computed with overflow checks. The block starts
// 8 bytes before the text (4 unused, then the length), so that the text is
// aligned to 8 as the platform's strings are.
#include "com/bstr.h"

#include <text/cp1252.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Eight bytes go before the text: four unused, then the 32-bit byte length, so the text starts at
// block + 8.
constexpr std::size_t kPrefix = 2 * sizeof(std::uint32_t);

// Allocates room for `bytes` bytes of text; the length prefix is set, the
// text is left to the caller, the two terminating zero bytes are written.
BSTR allocBytes(std::size_t bytes)
{
    // This bound keeps total = 8 + bytes + 2 + (bytes & 1) from exceeding the 32-bit range, so the
    // byte length always fits the prefix.
    if (bytes > std::numeric_limits<std::uint32_t>::max() - kPrefix - sizeof(char16_t) - 1)
        return nullptr;
    // Round the text up to whole char16_t so the terminator is aligned.
    std::size_t total = kPrefix + bytes + sizeof(char16_t) + (bytes & 1);
    // Worked case: 5 bytes of text give total = 8 + 5 + 2 + 1 = 16. The text takes offsets 8–12,
    // the pad byte 13 and the terminator 14–15, so the terminator is aligned.
    auto* block = static_cast<unsigned char*>(std::malloc(total));
    if (!block)
        return nullptr;
    // Zeroes the unused first four bytes.
    std::memset(block, 0, kPrefix);
    std::uint32_t len = static_cast<std::uint32_t>(bytes);
    // The length sits just before the text, where SysStringByteLen reads it back with the same
    // memcpy.
    std::memcpy(block + kPrefix - sizeof len, &len, sizeof len);
    // Zeroes everything after the text: for 5 bytes that is the pad byte and both terminator
    // bytes.
    std::memset(block + kPrefix + bytes, 0, total - kPrefix - bytes);
    return reinterpret_cast<BSTR>(block + kPrefix);
}

// Undoes the + kPrefix of allocBytes, so it is valid only for strings allocated in this file.
unsigned char* blockOf(BSTR b) { return reinterpret_cast<unsigned char*>(b) - kPrefix; }

} // namespace

COM_API BSTR SysAllocStringLen(const OLECHAR* pch, UINT cch)
{
    // Keeps cch * 2 inside 32 bits and under allocBytes's own limit, so a string that is too long
    // gives null here.
    if (cch > (std::numeric_limits<std::uint32_t>::max() - 16) / sizeof(char16_t))
        return nullptr;
    BSTR b = allocBytes(std::size_t(cch) * sizeof(char16_t));
    if (!b)
        return nullptr;
    // A null source gives cch zero characters rather than an error.
    if (pch)
        std::memcpy(b, pch, std::size_t(cch) * sizeof(char16_t));
    else
        std::memset(b, 0, std::size_t(cch) * sizeof(char16_t));
    return b;
}

COM_API BSTR SysAllocString(const OLECHAR* psz)
{
    // A null source gives a null BSTR, not an empty one.
    if (!psz)
        return nullptr;
    std::size_t n = std::char_traits<char16_t>::length(psz);
    if (n > std::numeric_limits<UINT>::max())
        return nullptr;
    return SysAllocStringLen(psz, static_cast<UINT>(n));
}

// Takes a byte count, so the length may be odd: len 5 gives SysStringByteLen 5 but SysStringLen 2.
COM_API BSTR SysAllocStringByteLen(const char* psz, UINT len)
{
    BSTR b = allocBytes(len);
    if (!b)
        return nullptr;
    if (psz)
        std::memcpy(b, psz, len);
    else
        std::memset(b, 0, len);
    return b;
}

COM_API void SysFreeString(BSTR bstr)
{
    if (bstr)
        std::free(blockOf(bstr));
}

COM_API UINT SysStringByteLen(BSTR bstr)
{
    // A null BSTR measures 0, the same as an empty string.
    if (!bstr)
        return 0;
    std::uint32_t len;
    std::memcpy(&len, blockOf(bstr) + kPrefix - sizeof len, sizeof len);
    return len;
}

// Integer division drops an odd trailing byte.
COM_API UINT SysStringLen(BSTR bstr) { return SysStringByteLen(bstr) / sizeof(char16_t); }

COM_API int SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT cch)
{
    if (!pbstr)
        return FALSE;
    // psz may point into *pbstr (a program growing its own string): copy first,
    // and never read past the end of the old block; what it lacks is zeros.
    BSTR old = *pbstr;
    // `available` limits what is read from a source lying inside the old string. With an old
    // length of 10, psz = old + 4 and cch 8, it is min(8, 6) = 6, and the last 2 characters become
    // zeros.
    UINT available = cch;
    if (old && psz && psz >= old && psz <= old + SysStringLen(old))
        available = std::min<UINT>(cch, static_cast<UINT>(old + SysStringLen(old) - psz));
    // A string that does not grow keeps its memory (a program may hold the
    // pointer); without a source its text stays as it was.
    if (old && cch <= SysStringLen(old)) {
        // Shrinking happens in place; memmove allows the source and destination to overlap.
        if (psz) {
            std::memmove(old, psz, std::size_t(available) * sizeof(char16_t));
            std::memset(old + available, 0, std::size_t(cch - available) * sizeof(char16_t));
        }
        // Only the prefix length and the new terminator change, and the old tail beyond cch stays
        // in the block unread.
        const std::uint32_t len = cch * sizeof(char16_t);
        std::memcpy(blockOf(old) + kPrefix - sizeof len, &len, sizeof len);
        old[cch] = u'\0';
        return TRUE;
    }
    // For growth a zeroed block is allocated and the source copied into it before the old block is
    // freed, so a source inside the old string is still valid while it is read.
    BSTR b = SysAllocStringLen(nullptr, cch);
    if (!b)
        return FALSE;
    if (psz)
        std::memcpy(b, psz, std::size_t(available) * sizeof(char16_t));
    SysFreeString(*pbstr);
    *pbstr = b;
    return TRUE;
}

COM_API int SysReAllocString(BSTR* pbstr, const OLECHAR* psz)
{
    if (!pbstr)
        return FALSE;
    // A null source frees the string, leaves null behind and still reports TRUE.
    if (!psz) {
        SysFreeString(*pbstr);
        *pbstr = nullptr;
        return TRUE;
    }
    std::size_t n = std::char_traits<char16_t>::length(psz);
    if (n > std::numeric_limits<UINT>::max())
        return FALSE;
    return SysReAllocStringLen(pbstr, psz, static_cast<UINT>(n));
}

// A zero size is raised to one byte, so a successful call never returns null, and CoTaskMemRealloc
// with zero resizes instead of freeing.
COM_API void* CoTaskMemAlloc(std::size_t cb) { return std::malloc(cb ? cb : 1); }
COM_API void* CoTaskMemRealloc(void* pv, std::size_t cb) { return std::realloc(pv, cb ? cb : 1); }
COM_API void CoTaskMemFree(void* pv) { std::free(pv); }

namespace com {

// A null BSTR reads as an empty view.
std::u16string_view view(BSTR b) { return b ? std::u16string_view(b, SysStringLen(b)) : std::u16string_view(); }

BSTR allocBstr(std::u16string_view s)
{
    if (s.size() > std::numeric_limits<UINT>::max())
        return nullptr;
    // An empty view yields an allocated empty BSTR, not null.
    return SysAllocStringLen(s.data() ? s.data() : u"", static_cast<UINT>(s.size()));
}

std::string toUtf8(std::u16string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // A high surrogate followed by a low one forms one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone surrogate
        }
        // The number of bytes follows the range: U+00E9 takes two, 0xC0 | 3 = C3 and 0x80 | 0x29 =
        // A9.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string fromUtf8(std::string_view s)
{
    std::u16string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        char32_t c;
        std::size_t n;
        // The lead byte fixes the length and its payload bits. A continuation byte or a byte from
        // F8 up gives one U+FFFD and advances one byte.
        if (b < 0x80) {
            c = b;
            n = 1;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            n = 2;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            n = 3;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            n = 4;
        } else {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        // A sequence cut off by the end of the input gives one U+FFFD and stops, dropping the
        // remaining bytes.
        if (i + n > s.size()) {
            out.push_back(u'\uFFFD');
            break;
        }
        bool ok = true;
        for (std::size_t k = 1; k < n; ++k) {
            auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok || c > 0x10FFFF) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        i += n;
        // Code points above 0xFFFF are split into a pair: 0x1F600 gives D800 + 0x3D = D83D and
        // DC00 + 0x200 = DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

// "Ansi" here means code page 1252, in both directions.
std::string toAnsi(std::u16string_view s) { return text::toCp1252(s); }

std::u16string fromAnsi(std::string_view s) { return text::fromCp1252(s); }

// Only ASCII A–Z are folded, so "É" and "é" compare unequal.
bool equalsNoCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z')
            x = static_cast<char16_t>(x + 32);
        if (y >= u'A' && y <= u'Z')
            y = static_cast<char16_t>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

} // namespace com
