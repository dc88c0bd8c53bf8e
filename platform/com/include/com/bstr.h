// BSTR: length-prefixed UTF-16. A 4-byte length in bytes sits just before the
// pointer and a NUL char16_t follows the text; embedded NULs are allowed.
// The text starts on an 8-byte boundary, and a string made shorter by
// SysReAllocString(Len) stays where it is. A null BSTR means the empty
// string everywhere. A callee copies the strings
// it is given and never frees them.
#pragma once

#include <string>
#include <string_view>

#include "com/types.h"

COM_API BSTR SysAllocString(const OLECHAR* psz);
COM_API BSTR SysAllocStringLen(const OLECHAR* pch, UINT cch);
COM_API BSTR SysAllocStringByteLen(const char* psz, UINT len);
COM_API int SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
COM_API int SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT cch);
COM_API void SysFreeString(BSTR bstr);
COM_API UINT SysStringLen(BSTR bstr);
COM_API UINT SysStringByteLen(BSTR bstr);

// Task memory (out-arrays such as CAUUID, STATSTG names).
COM_API void* CoTaskMemAlloc(std::size_t cb);
COM_API void* CoTaskMemRealloc(void* pv, std::size_t cb);
COM_API void CoTaskMemFree(void* pv);

namespace com {

std::u16string_view view(BSTR b);          // whole text including embedded NULs
std::string toUtf8(std::u16string_view s); // for a BSTR: toUtf8(view(b))
std::u16string fromUtf8(std::string_view s);
BSTR allocBstr(std::u16string_view s); // nullptr only when out of memory
inline BSTR allocBstr(std::string_view utf8) { return allocBstr(fromUtf8(utf8)); }
// Windows-1252, the single-byte text of stored control state and font names;
// characters it cannot hold become '?'.
std::string toAnsi(std::u16string_view s);
std::u16string fromAnsi(std::string_view s);
// Case-insensitive comparison of ASCII letters, as dispatch names compare.
bool equalsNoCase(std::u16string_view a, std::u16string_view b);

// Owns one BSTR.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::u16string_view s) : b_(allocBstr(s)) {}
    explicit Bstr(const char16_t* s) : b_(SysAllocString(s)) {}
    Bstr(const Bstr& o) : b_(o.b_ ? SysAllocStringLen(o.b_, SysStringLen(o.b_)) : nullptr) {}
    Bstr(Bstr&& o) noexcept : b_(o.b_) { o.b_ = nullptr; }
    Bstr& operator=(Bstr o) noexcept
    {
        std::swap(b_, o.b_);
        return *this;
    }
    ~Bstr() { SysFreeString(b_); }
    static Bstr attach(BSTR b)
    {
        Bstr r;
        r.b_ = b;
        return r;
    }
    BSTR get() const { return b_; }
    BSTR* put()
    {
        reset();
        return &b_;
    }
    BSTR detach()
    {
        BSTR b = b_;
        b_ = nullptr;
        return b;
    }
    void reset()
    {
        SysFreeString(b_);
        b_ = nullptr;
    }
    std::u16string_view view() const { return com::view(b_); }
    std::string utf8() const { return toUtf8(view()); }
    UINT length() const { return SysStringLen(b_); }

private:
    BSTR b_ = nullptr;
};

} // namespace com
