/*
 * Implements the variant API: initialising, clearing, copying, dereferencing and converting
 * VARIANTs, plus com::Variant factories for object values. validType screens type tags before
 * contents are touched. deref turns a VT_BYREF variant into a borrowed view, and VariantCopy turns
 * a view into an owned copy. Conversion goes through Num, an integer, real or currency value:
 * numberOf reads a numeric, boolean or string source into it, and convert narrows it with range
 * checks or formats it as text. The copying and converting functions build their result in a
 * temporary and clear the destination only after success, so a failure leaves the destination as
 * it was.
 */
#include "com/variant.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "com/dispatch.h"
#include "com/unknown.h"

namespace {

// Whether a VARTYPE names a type a variant can hold: a base type (not 15,
// not VT_VOID and above apart from VT_RECORD), optionally by reference or as
// an array; never VT_VECTOR or VT_RESERVED, and no reference to or array of
// nothing.
bool validType(VARTYPE vt)
{
    // Example: VT_BYREF | VT_BSTR has base VT_BSTR and extra VT_BYREF.
    const VARTYPE base = vt & VT_TYPEMASK;
    const VARTYPE extra = vt & ~VT_TYPEMASK;
    if (extra & (VT_VECTOR | VT_RESERVED))
        return false;
    if (base == 15 || (base >= VT_VOID && base != VT_RECORD))
        return false;
    if ((extra & (VT_BYREF | VT_ARRAY)) && base <= VT_NULL)
        return false;
    return true;
}

} // namespace

COM_API void VariantInit(VARIANTARG* v)
{
    if (!v)
        return;
    // Zeroing every byte, not only vt, gives a known state before any later use.
    std::memset(v, 0, sizeof *v);
    v->vt = VT_EMPTY;
}

COM_API HRESULT VariantClear(VARIANTARG* v)
{
    if (!v)
        return E_INVALIDARG;
    // An invalid tag is refused before anything is released, and the variant is left unchanged.
    if (!validType(v->vt))
        return DISP_E_BADVARTYPE;
    // A reference owns nothing, so only a plain BSTR, IDispatch or IUnknown is released; other
    // tags, arrays included, are just retyped.
    if (!(v->vt & VT_BYREF)) {
        switch (v->vt) {
        case VT_BSTR: SysFreeString(v->bstrVal); break;
        case VT_DISPATCH:
            if (v->pdispVal)
                v->pdispVal->Release();
            break;
        case VT_UNKNOWN:
            if (v->punkVal)
                v->punkVal->Release();
            break;
        default: break;
        }
    }
    // Only the type changes: the value bits stay, as the platform leaves them.
    v->vt = VT_EMPTY;
    return S_OK;
}

COM_API HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src)
{
    if (!dest || !src)
        return E_INVALIDARG;
    // Both tags are checked because dest is cleared below.
    if (!validType(src->vt) || !validType(dest->vt))
        return DISP_E_BADVARTYPE;
    if (dest == src)
        return S_OK;
    VARIANT tmp;
    // The bit copy carries scalars and references unchanged; only owned values get a fresh string
    // or an extra reference below.
    std::memcpy(&tmp, src, sizeof tmp);
    if (!(src->vt & VT_BYREF)) {
        switch (src->vt) {
        case VT_BSTR:
            // By bytes: a string made by SysAllocStringByteLen may have an odd
            // length. A null string copies as an empty one, never as null.
            tmp.bstrVal =
                SysAllocStringByteLen(reinterpret_cast<const char*>(src->bstrVal), SysStringByteLen(src->bstrVal));
            if (!tmp.bstrVal)
                return E_OUTOFMEMORY;
            break;
        case VT_DISPATCH:
            if (src->pdispVal)
                src->pdispVal->AddRef();
            break;
        case VT_UNKNOWN:
            if (src->punkVal)
                src->punkVal->AddRef();
            break;
        default: break;
        }
    }
    // The copy is complete before dest is cleared, so an allocation failure above leaves dest
    // untouched.
    VariantClear(dest);
    std::memcpy(dest, &tmp, sizeof tmp);
    return S_OK;
}

namespace {

// The value behind a reference to a scalar, string or object.
bool derefValue(const VARIANT& src, VARIANT& out)
{
    // Reads through the pointer that matches the base type's width. Signed and unsigned types of
    // one width share a branch because only the bits are copied.
    const VARTYPE base = src.vt & ~VT_BYREF;
    out.vt = base;
    switch (base) {
    case VT_I2:
    case VT_BOOL:
    case VT_UI2: out.iVal = *src.piVal; return true;
    case VT_I4:
    case VT_UI4:
    case VT_ERROR:
    case VT_INT:
    case VT_UINT: out.lVal = *src.plVal; return true;
    case VT_UI1:
    case VT_I1: out.bVal = *src.pbVal; return true;
    case VT_R4: out.fltVal = *static_cast<float*>(src.byref); return true;
    case VT_R8:
    case VT_DATE: out.dblVal = *src.pdblVal; return true;
    case VT_CY: out.cyVal = *src.pcyVal; return true;
    case VT_I8:
    case VT_UI8: out.llVal = *static_cast<LONGLONG*>(src.byref); return true;
    case VT_BSTR: out.bstrVal = *src.pbstrVal; return true;
    case VT_DISPATCH: out.pdispVal = *src.ppdispVal; return true;
    case VT_UNKNOWN: out.punkVal = *src.ppunkVal; return true;
    // Any base not listed, arrays and records included, yields false and so DISP_E_BADVARTYPE.
    default: return false;
    }
}

// The value a VT_BYREF variant points at, as a plain variant (no new
// references or copies: a borrowed view). A VT_VARIANT reference must point
// at a value: a reference to a reference (which may point at itself) is
// E_INVALIDARG.
HRESULT deref(const VARIANT& src, VARIANT& out)
{
    // out starts empty so it is well defined on every failure.
    VariantInit(&out);
    if (!validType(src.vt))
        return DISP_E_BADVARTYPE;
    // A plain variant is its own view, bit-copied with no new references.
    if (!(src.vt & VT_BYREF)) {
        std::memcpy(&out, &src, sizeof out);
        return S_OK;
    }
    // A reference with a null pointer is refused as a bad type rather than dereferenced.
    if (!src.byref)
        return DISP_E_BADVARTYPE;
    if ((src.vt & ~VT_BYREF) == VT_VARIANT) {
        if (src.pvarVal->vt & VT_BYREF)
            return E_INVALIDARG;
        // The pointed-at variant's tag is validated before its bits are copied.
        if (!validType(src.pvarVal->vt))
            return DISP_E_BADVARTYPE;
        std::memcpy(&out, src.pvarVal, sizeof out);
        return S_OK;
    }
    return derefValue(src, out) ? S_OK : DISP_E_BADVARTYPE;
}

} // namespace

COM_API HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src)
{
    if (!dest || !src)
        return E_INVALIDARG;
    if (!validType(dest->vt))
        return DISP_E_BADVARTYPE;
    VARIANT view;
    // view borrows from src; VariantCopy below gives the copy its own string or reference, so the
    // result outlives src.
    if (HRESULT hr = deref(*src, view); FAILED(hr))
        return hr;
    VARIANT copy;
    VariantInit(&copy);
    HRESULT hr = VariantCopy(&copy, &view);
    if (FAILED(hr))
        return hr;
    // Cleared only after the copy, since dest may be src itself or the variant src points at.
    VariantClear(dest);
    std::memcpy(dest, &copy, sizeof copy);
    return S_OK;
}

namespace {

// A number on its way between types: an exact integer, a real, or currency
// (an integer scaled by 10000).
struct Num {
    // Cy keeps the scaled integer in i, e.g. 1.5 as 15000; d is used only for Real.
    enum Kind { Int, Real, Cy } kind = Int;
    LONGLONG i = 0;
    double d = 0;
};

// Currency divides back by 10000, so 15000 gives 1.5.
double toDouble(const Num& n)
{
    switch (n.kind) {
    case Num::Int: return static_cast<double>(n.i);
    case Num::Cy: return static_cast<double>(n.i) / 10000.0;
    default: return n.d;
    }
}

// Rounds half to even, as the platform's conversions do.
bool toInt64(const Num& n, LONGLONG& out)
{
    if (n.kind == Num::Int) {
        out = n.i;
        return true;
    }
    if (n.kind == Num::Cy) {
        // Truncating division, then half to even: 25000 rounds to 2, 35000 to 4 and -35000 to -4.
        // The remainder takes the dividend's sign, so each test handles one sign.
        LONGLONG q = n.i / 10000, r = n.i % 10000;
        if (r > 5000 || (r == 5000 && (q & 1)))
            ++q;
        if (r < -5000 || (r == -5000 && (q & 1)))
            --q;
        out = q;
        return true;
    }
    if (!std::isfinite(n.d))
        return false;
    // nearbyint rounds in the current floating-point mode, half to even by default.
    double r = std::nearbyint(n.d);
    // The literal is 2^63: anything from 2^63 up cannot be held in LONGLONG, while -2^63 itself
    // can.
    if (r < -9.2233720368547758e18 || r >= 9.2233720368547758e18)
        return false;
    out = static_cast<LONGLONG>(r);
    return true;
}

bool toCy(const Num& n, LONGLONG& out)
{
    if (n.kind == Num::Cy) {
        out = n.i;
        return true;
    }
    if (n.kind == Num::Int) {
        // Checked before multiplying, so the scale by 10000 cannot overflow.
        if (n.i > std::numeric_limits<LONGLONG>::max() / 10000 || n.i < std::numeric_limits<LONGLONG>::min() / 10000)
            return false;
        out = n.i * 10000;
        return true;
    }
    if (!std::isfinite(n.d))
        return false;
    // Rounds to the nearest ten-thousandth: 1.23456 gives 12346.
    double r = std::nearbyint(n.d * 10000.0);
    if (r < -9.2233720368547758e18 || r >= 9.2233720368547758e18)
        return false;
    out = static_cast<LONGLONG>(r);
    return true;
}

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// A number text: optional blanks and sign, digits with an optional
// fraction and exponent, optional blanks. Anything else is a type mismatch.
HRESULT parseNumber(std::u16string_view s, Num& out)
{
    // Trims blanks at both ends; empty or all-blank text is a mismatch.
    std::size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b]))
        ++b;
    while (e > b && isSpace(s[e - 1]))
        --e;
    if (b == e)
        return DISP_E_TYPEMISMATCH;
    std::string ascii;
    for (std::size_t i = b; i < e; ++i) {
        char16_t c = s[i];
        // Only these characters pass, so hex, separators and words such as inf are refused before
        // strtoll or strtod sees them.
        if (!((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'e' || c == u'E'))
            return DISP_E_TYPEMISMATCH;
        ascii.push_back(static_cast<char>(c));
    }
    // No '.', 'e' or 'E' means an integer: "42" stays exact as Int, while "4.2e1" becomes Real
    // 42.0.
    bool integral = ascii.find_first_of(".eE") == std::string::npos;
    const char* begin = ascii.c_str();
    char* end = nullptr;
    errno = 0;
    if (integral) {
        long long v = std::strtoll(begin, &end, 10);
        // The whole text must be consumed, so a misplaced sign such as "1-2", or a lone sign, is a
        // mismatch.
        if (end != begin + ascii.size())
            return DISP_E_TYPEMISMATCH;
        // An integer beyond LONGLONG range is an overflow, e.g. "9223372036854775808".
        if (errno == ERANGE)
            return DISP_E_OVERFLOW;
        out.kind = Num::Int;
        out.i = v;
        return S_OK;
    }
    double d = std::strtod(begin, &end);
    if (end != begin + ascii.size() || end == begin)
        return DISP_E_TYPEMISMATCH;
    // Only overflow to infinity is reported; an underflow that sets ERANGE still yields its tiny
    // or zero result.
    if (errno == ERANGE && std::isinf(d))
        return DISP_E_OVERFLOW;
    out.kind = Num::Real;
    out.d = d;
    return S_OK;
}

std::u16string ascii16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// 15 significant digits, as the platform writes a double: plain decimals
// from 1E-11 up to below 1E+15 ("0.000056789", "123456789012345"), the
// exponent form beyond ("1E-12", "1.5E+15").
std::string formatDouble(double d)
{
    char buf[64];
    // %.14E gives 15 significant digits: one before the point and fourteen after.
    std::snprintf(buf, sizeof buf, "%.14E", d); // "-d.ddddddddddddddE±xx"
    const char* e = std::strchr(buf, 'E');
    // Zero, negative zero included, prints as "0".
    if (d == 0)
        return "0";
    const int exp = e ? std::atoi(e + 1) : 0;
    // For every exponent sent here, %.15G picks the exponent form and drops trailing zeros.
    if (!e || !std::isfinite(d) || exp < -11 || exp >= 15) {
        std::snprintf(buf, sizeof buf, "%.15G", d);
        return buf;
    }
    // Collects the 15 mantissa digits, skipping the sign and the point, then trims trailing zeros.
    std::string digits;
    for (const char* p = buf; p < e; ++p)
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = d < 0 ? "-" : "";
    // Example: 5.67890000000000E-05 has exp -5, so four zeros follow "0." before "56789".
    if (exp < 0) {
        out += "0." + std::string(static_cast<std::size_t>(-exp - 1), '0') + digits;
    } else {
        // Digits before the point number exp + 1: 1.23500000000000E+02 gives "1235" and whole 3,
        // hence "123.5"; 1E+14 pads "1" with 14 zeros.
        const std::size_t whole = static_cast<std::size_t>(exp) + 1;
        if (digits.size() <= whole) {
            out += digits + std::string(whole - digits.size(), '0');
        } else {
            out += digits.substr(0, whole) + "." + digits.substr(whole);
        }
    }
    return out;
}

std::u16string formatNumber(const Num& n)
{
    char buf[64];
    if (n.kind == Num::Int) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(n.i));
        return ascii16(buf);
    }
    if (n.kind == Num::Cy) {
        // Integer division truncates toward zero, so frac carries the sign, and whole loses it
        // when whole is 0.
        LONGLONG whole = n.i / 10000, frac = n.i % 10000;
        bool neg = n.i < 0;
        if (frac < 0)
            frac = -frac;
        // Example: -5000 has whole 0, so the sign is written explicitly, giving "-0.5"; 123400
        // gives "12.34".
        std::snprintf(buf, sizeof buf, "%s%lld", (neg && whole == 0) ? "-" : "", static_cast<long long>(whole));
        std::string s = buf;
        if (frac) {
            std::snprintf(buf, sizeof buf, ".%04lld", static_cast<long long>(frac));
            std::string f = buf;
            // Trailing zeros are trimmed; frac is non-zero, so at least one digit stays after the
            // point.
            while (f.back() == '0')
                f.pop_back();
            s += f;
        }
        return ascii16(s);
    }
    return ascii16(formatDouble(n.d));
}

// Reads a numeric source; DISP_E_TYPEMISMATCH for a non-numeric one.
HRESULT numberOf(const VARIANT& v, Num& n)
{
    switch (v.vt) {
    // Empty reads as the integer 0.
    case VT_EMPTY: n = {Num::Int, 0, 0}; return S_OK;
    case VT_I2: n = {Num::Int, v.iVal, 0}; return S_OK;
    case VT_BOOL: n = {Num::Int, v.boolVal, 0}; return S_OK; // as stored, even when not 0 or -1
    case VT_UI2: n = {Num::Int, v.uiVal, 0}; return S_OK;
    case VT_I4:
    case VT_INT: n = {Num::Int, v.lVal, 0}; return S_OK;
    case VT_UI4:
    case VT_UINT: n = {Num::Int, v.ulVal, 0}; return S_OK;
    case VT_I1: n = {Num::Int, v.cVal, 0}; return S_OK;
    case VT_UI1: n = {Num::Int, v.bVal, 0}; return S_OK;
    case VT_I8: n = {Num::Int, v.llVal, 0}; return S_OK;
    case VT_UI8:
        // Values above LONGLONG max cannot be held exactly in Num and are an overflow.
        if (v.ullVal > static_cast<ULONGLONG>(std::numeric_limits<LONGLONG>::max()))
            return DISP_E_OVERFLOW;
        n = {Num::Int, static_cast<LONGLONG>(v.ullVal), 0};
        return S_OK;
    case VT_R4: n = {Num::Real, 0, v.fltVal}; return S_OK;
    case VT_R8:
    case VT_DATE: n = {Num::Real, 0, v.dblVal}; return S_OK;
    // Currency stays scaled, so no precision is lost before the target is known.
    case VT_CY: n = {Num::Cy, v.cyVal.int64, 0}; return S_OK;
    case VT_BSTR: {
        // The English words in any case; the "#TRUE#" and "#FALSE#" forms
        // only in capitals.
        std::u16string_view s = com::view(v.bstrVal);
        if (com::equalsNoCase(s, u"true") || s == u"#TRUE#") {
            n = {Num::Int, -1, 0};
            return S_OK;
        }
        if (com::equalsNoCase(s, u"false") || s == u"#FALSE#") {
            n = {Num::Int, 0, 0};
            return S_OK;
        }
        // Any other text must be a plain number, as parseNumber accepts it.
        return parseNumber(s, n);
    }
    default: return DISP_E_TYPEMISMATCH;
    }
}

HRESULT convert(const VARIANT& src, USHORT flags, VARTYPE vt, VARIANT& out)
{
    VariantInit(&out);
    // Null converts only to null.
    if (src.vt == VT_NULL && vt != VT_NULL)
        return DISP_E_TYPEMISMATCH;
    // The same type is a plain copy, so no range checks or rounding apply.
    if (vt == src.vt)
        return VariantCopy(&out, &src);
    // An object converts to a scalar through its default property.
    if ((src.vt == VT_DISPATCH) && vt != VT_UNKNOWN && vt != VT_DISPATCH) {
        // VARIANT_NOVALUEPROP forbids the default-property read, and a null object has no value to
        // read.
        if ((flags & VARIANT_NOVALUEPROP) || !src.pdispVal)
            return DISP_E_TYPEMISMATCH;
        // A property read, never a method call: an object whose default
        // member is a method is no value.
        VARIANT value;
        VariantInit(&value);
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        // Called with no arguments; the result is converted recursively, so a default property
        // returning a string can still reach a number.
        HRESULT hr = src.pdispVal->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                                          &value, nullptr, nullptr);
        if (FAILED(hr))
            return DISP_E_TYPEMISMATCH;
        // An object as the value is refused, so a chain of default properties is never followed
        // and the recursion stays one level deep.
        if (value.vt == VT_DISPATCH) {
            VariantClear(&value);
            return DISP_E_TYPEMISMATCH;
        }
        // value is owned here and cleared afterwards, whether or not the recursive conversion
        // succeeds.
        hr = convert(value, flags, vt, out);
        VariantClear(&value);
        return hr;
    }
    switch (vt) {
    // out is already VT_EMPTY from VariantInit, so any source but an error converts just by
    // returning.
    case VT_EMPTY: return src.vt == VT_ERROR ? DISP_E_TYPEMISMATCH : S_OK;
    case VT_DISPATCH:
    case VT_UNKNOWN: {
        if (src.vt != VT_DISPATCH && src.vt != VT_UNKNOWN)
            return DISP_E_TYPEMISMATCH;
        // The source differs from vt here, so it is queried for the requested interface and out
        // gets a reference of its own.
        IUnknown* p = src.vt == VT_DISPATCH ? static_cast<IUnknown*>(src.pdispVal) : src.punkVal;
        out.vt = vt;
        if (!p)
            return S_OK; // a null object stays null
        void* q = nullptr;
        if (FAILED(p->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &q))) {
            // Reset so a failed query does not leave out typed as an object with a null pointer.
            VariantInit(&out);
            return DISP_E_TYPEMISMATCH;
        }
        if (vt == VT_DISPATCH)
            out.pdispVal = static_cast<IDispatch*>(q);
        else
            out.punkVal = static_cast<IUnknown*>(q);
        return S_OK;
    }
    case VT_BSTR: {
        std::u16string text;
        // Without VARIANT_ALPHABOOL a boolean goes through numberOf, so VARIANT_TRUE prints as
        // "-1"; with it, any non-zero value prints as "True".
        if (src.vt == VT_BOOL && (flags & VARIANT_ALPHABOOL)) {
            text = src.boolVal ? u"True" : u"False";
        } else if (src.vt == VT_EMPTY) {
            text.clear();
        } else {
            Num n;
            HRESULT hr = numberOf(src, n);
            if (FAILED(hr))
                return hr;
            text = formatNumber(n);
        }
        // Allocated before out.vt is set, so an allocation failure leaves out empty.
        out.bstrVal = com::allocBstr(std::u16string_view(text));
        if (!out.bstrVal)
            return E_OUTOFMEMORY;
        out.vt = VT_BSTR;
        return S_OK;
    }
    default: break;
    }
    Num n;
    HRESULT hr = numberOf(src, n);
    if (FAILED(hr))
        return hr;
    // Rounds half to even through toInt64, then checks the range: 2.5 to VT_I2 gives 2, while
    // 40000 gives DISP_E_OVERFLOW.
    auto integral = [&](LONGLONG lo, LONGLONG hi, LONGLONG& v) -> HRESULT {
        if (!toInt64(n, v) || v < lo || v > hi)
            return DISP_E_OVERFLOW;
        return S_OK;
    };
    LONGLONG v = 0;
    switch (vt) {
    case VT_I2:
        if (FAILED(hr = integral(-32768, 32767, v)))
            return hr;
        out.iVal = static_cast<SHORT>(v);
        break;
    case VT_UI2:
        if (FAILED(hr = integral(0, 65535, v)))
            return hr;
        out.uiVal = static_cast<USHORT>(v);
        break;
    case VT_I4:
    case VT_INT:
        if (FAILED(hr = integral(std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max(), v)))
            return hr;
        out.lVal = static_cast<LONG>(v);
        break;
    case VT_UI4:
    case VT_UINT:
        if (FAILED(hr = integral(0, std::numeric_limits<ULONG>::max(), v)))
            return hr;
        out.ulVal = static_cast<ULONG>(v);
        break;
    case VT_I1:
        if (FAILED(hr = integral(-128, 127, v)))
            return hr;
        out.cVal = static_cast<char>(v);
        break;
    case VT_UI1:
        if (FAILED(hr = integral(0, 255, v)))
            return hr;
        out.bVal = static_cast<BYTE>(v);
        break;
    case VT_I8:
        if (FAILED(hr = integral(std::numeric_limits<LONGLONG>::min(), std::numeric_limits<LONGLONG>::max(), v)))
            return hr;
        out.llVal = v;
        break;
    case VT_BOOL:
        // Any non-zero value becomes VARIANT_TRUE, e.g. 0.001 or a currency of 1 (0.0001).
        out.boolVal = toDouble(n) != 0.0 || (n.kind != Num::Real && n.i != 0) ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_R8:
    // Any number fits, but integers beyond 2^53 may lose low digits.
    case VT_DATE: out.dblVal = toDouble(n); break;
    case VT_R4: {
        double d = toDouble(n);
        // Finite values beyond the float range overflow, while infinities pass through as float
        // infinities.
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
            return DISP_E_OVERFLOW;
        out.fltVal = static_cast<float>(d);
        break;
    }
    case VT_CY:
        if (!toCy(n, v))
            return DISP_E_OVERFLOW;
        out.cyVal.int64 = v;
        break;
    // Any other target that reaches here, such as VT_UI8, VT_ERROR or VT_DECIMAL, is refused.
    default: return DISP_E_BADVARTYPE;
    }
    // vt is set last, so every early return in the switch above leaves out as VT_EMPTY.
    out.vt = vt;
    return S_OK;
}

} // namespace

COM_API HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE vt)
{
    if (!dest || !src)
        return E_INVALIDARG;
    // A destination that names no type is refused before the source is read.
    if ((vt & (VT_BYREF | VT_ARRAY)) || !validType(vt))
        return DISP_E_BADVARTYPE;
    VARIANT view;
    // view borrows from src and is never cleared; convert builds an owned result.
    if (HRESULT hr = deref(*src, view); FAILED(hr))
        return hr;
    VARIANT result;
    HRESULT hr = convert(view, flags, vt, result);
    if (FAILED(hr))
        return hr;
    VariantClear(dest); // after the conversion: dest may be src
    std::memcpy(dest, &result, sizeof result);
    return S_OK;
}

namespace com {

// Takes its own reference and leaves the caller's reference untouched; a null pointer gives a
// VT_DISPATCH holding null.
Variant Variant::dispatch(IDispatch* p)
{
    Variant r;
    r.vt = VT_DISPATCH;
    r.pdispVal = p;
    if (p)
        p->AddRef();
    return r;
}

// Like dispatch: a reference of its own for a non-null pointer, and a VT_UNKNOWN holding null
// otherwise.
Variant Variant::unknown(IUnknown* p)
{
    Variant r;
    r.vt = VT_UNKNOWN;
    r.punkVal = p;
    if (p)
        p->AddRef();
    return r;
}

} // namespace com
