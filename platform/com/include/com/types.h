// The platform's scalar types, GUID, HRESULT values, CY, BSTR, VARIANT and
// DISPPARAMS, with the widths and layouts of the Windows x64 ABI so that a
// client written from the public COM documentation works unchanged.
//
// Widths are fixed: HRESULT, LONG, ULONG, DWORD, DISPID, LCID and BOOL are
// 32-bit (never `long`, which is 64-bit on Linux); VARIANT_BOOL is 16-bit;
// OLECHAR is char16_t.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Exported functions get C linkage and default visibility, so their names stay unmangled and
// visible from a shared library built with hidden symbols. STDMETHODCALLTYPE expands to nothing
// because x86-64 Linux has a single calling convention.
#define COM_API extern "C" __attribute__((visibility("default")))
#define STDMETHODCALLTYPE
// Spelling the macro as COM_API followed by HRESULT makes a declaration such as `STDAPI Foo();` an
// exported C function returning HRESULT.
#define STDAPI COM_API HRESULT

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using INT = std::int32_t;
using UINT = std::uint32_t;
using BOOL = std::int32_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using ULONG_PTR = std::uintptr_t;
using FLOAT = float;
using DOUBLE = double;
using DATE = double;
using HRESULT = std::int32_t;
using SCODE = std::int32_t;
using DISPID = std::int32_t;
using MEMBERID = DISPID;
using LCID = std::uint32_t;
using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;
using OLE_COLOR = DWORD;

#ifndef TRUE
// The #ifndef guard lets an earlier macro definition of TRUE win; this constant is declared only
// when no such macro exists.
constexpr BOOL TRUE = 1;
#endif
#ifndef FALSE
constexpr BOOL FALSE = 0;
#endif
// VARIANT_TRUE is -1, all 16 bits set, not 1. Test a VARIANT_BOOL against VARIANT_FALSE rather
// than comparing it with TRUE.
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// ---------------------------------------------------------------- GUID

// 16 bytes: Data1 little-endian 32-bit, Data2 and Data3 16-bit, Data4 8 bytes
// in order, the standard in-memory and stream form.
struct GUID {
    // Data1 is a native integer, so on little-endian x86-64 its four bytes already sit in memory
    // in the little-endian stream order.
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
// The fields take 4+2+2+8 bytes with no padding; this assert keeps the 16-byte layout that streams
// and memcmp-style code rely on.
static_assert(sizeof(GUID) == 16);
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

// The comparison goes field by field and is constexpr, so GUID equality also works in compile-time
// checks.
constexpr bool operator==(const GUID& a, const GUID& b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}
inline bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
inline bool IsEqualIID(REFIID a, REFIID b) { return a == b; }
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return a == b; }

// GUID_NULL is the all-zero identifier, used for "no GUID".
constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

namespace com {

namespace detail {
// hexDigit returns -1 for any character that is not a hexadecimal digit; the caller rejects the
// whole string on a negative result.
constexpr int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace detail

// Parses "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", with or without braces.
constexpr std::optional<GUID> parseGuid(std::string_view s)
{
    // A 38-character input must be a 36-character body wrapped in braces; the braces are stripped.
    // Any other length must already be exactly 36.
    if (s.size() == 38) {
        if (s.front() != '{' || s.back() != '}')
            return std::nullopt;
        s = s.substr(1, 36);
    }
    if (s.size() != 36)
        return std::nullopt;
    // Dashes at offsets 8, 13, 18 and 23 fix the group lengths at 8-4-4-4-12 hex digits.
    if (s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-')
        return std::nullopt;
    std::uint8_t bytes[16] = {};
    int n = 0;
    // The loop skips each dash and turns the next two hex digits into one byte, so the 32 digits
    // fill the 16-byte array in text order.
    for (std::size_t i = 0; i < 36;) {
        if (s[i] == '-') {
            ++i;
            continue;
        }
        int hi = detail::hexDigit(s[i]);
        int lo = detail::hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes[n++] = static_cast<std::uint8_t>(hi * 16 + lo);
        i += 2;
    }
    GUID g{};
    // Data1, Data2 and Data3 are built big-endian from the text. For "6C3C8841-1F8C-4329-BF5D-..."
    // this gives Data1 0x6C3C8841, Data2 0x1F8C and Data3 0x4329, while Data4 keeps the text
    // order: Data4[0] is 0xBF and Data4[1] is 0x5D.
    g.Data1 = (DWORD(bytes[0]) << 24) | (DWORD(bytes[1]) << 16) | (DWORD(bytes[2]) << 8) | bytes[3];
    g.Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
    g.Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i)
        g.Data4[i] = bytes[8 + i];
    return g;
}

// A GUID from a literal, checked at compile time:
//   static constexpr GUID iid = com::guid("6C3C8841-1F8C-4329-BF5D-4662BCBD4DAA");
consteval GUID guid(const char* text)
{
    // The function is consteval, so reaching the throw during constant evaluation makes the call
    // ill-formed. A malformed literal is a compile error, not a runtime exception.
    std::string_view s(text);
    auto g = parseGuid(s);
    if (!g)
        throw "malformed GUID literal";
    return *g;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case, the registry form.
std::string toString(const GUID& g);

} // namespace com

COM_API HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid); // braces required
COM_API HRESULT IIDFromString(LPCOLESTR lpsz, IID* lpiid);
COM_API int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);

// ---------------------------------------------------------------- HRESULT

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
// SUCCEEDED and FAILED test only the sign bit. Any value with the severity bit set is negative,
// while S_FALSE (1) and other positive codes count as success.
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
// The cast turns an unsigned literal such as 0x80004005 into a negative 32-bit HRESULT. Since
// C++20 this conversion is defined as modular, so no overflow occurs.
constexpr HRESULT MAKE_HRESULT_ERROR(std::uint32_t v) { return static_cast<HRESULT>(v); }
// The low 16 bits of the Win32 code are kept and the failure bit and facility 7 are ORed in; 0
// stays S_OK. For example, 2 becomes 0x80070002, the value of ERROR_FILE_NOT_FOUND_HR below. Codes
// above 0xFFFF lose their high bits.
constexpr HRESULT HRESULT_FROM_WIN32(std::uint32_t e)
{
    return e == 0 ? 0 : static_cast<HRESULT>((e & 0xFFFF) | 0x80070000u);
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MAKE_HRESULT_ERROR(0x80004001);
constexpr HRESULT E_NOINTERFACE = MAKE_HRESULT_ERROR(0x80004002);
constexpr HRESULT E_POINTER = MAKE_HRESULT_ERROR(0x80004003);
constexpr HRESULT E_ABORT = MAKE_HRESULT_ERROR(0x80004004);
constexpr HRESULT E_FAIL = MAKE_HRESULT_ERROR(0x80004005);
constexpr HRESULT E_UNEXPECTED = MAKE_HRESULT_ERROR(0x8000FFFF);
constexpr HRESULT E_ACCESSDENIED = MAKE_HRESULT_ERROR(0x80070005);
constexpr HRESULT E_OUTOFMEMORY = MAKE_HRESULT_ERROR(0x8007000E);
constexpr HRESULT E_INVALIDARG = MAKE_HRESULT_ERROR(0x80070057);
constexpr HRESULT ERROR_FILE_NOT_FOUND_HR = MAKE_HRESULT_ERROR(0x80070002);
constexpr HRESULT ERROR_MOD_NOT_FOUND_HR = MAKE_HRESULT_ERROR(0x8007007E);  // module not found
constexpr HRESULT ERROR_PROC_NOT_FOUND_HR = MAKE_HRESULT_ERROR(0x8007007F); // entry point missing
constexpr HRESULT ERROR_INVALID_DATA_HR = MAKE_HRESULT_ERROR(0x8007000D);   // malformed file
constexpr HRESULT CLASS_E_NOAGGREGATION = MAKE_HRESULT_ERROR(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MAKE_HRESULT_ERROR(0x80040111);
constexpr HRESULT REGDB_E_READREGDB = MAKE_HRESULT_ERROR(0x80040150);
constexpr HRESULT REGDB_E_WRITEREGDB = MAKE_HRESULT_ERROR(0x80040151);
constexpr HRESULT REGDB_E_KEYMISSING = MAKE_HRESULT_ERROR(0x80040152);
constexpr HRESULT REGDB_E_INVALIDVALUE = MAKE_HRESULT_ERROR(0x80040153);
constexpr HRESULT REGDB_E_CLASSNOTREG = MAKE_HRESULT_ERROR(0x80040154);
constexpr HRESULT CO_E_CLASSSTRING = MAKE_HRESULT_ERROR(0x800401F3);
constexpr HRESULT CO_E_DLLNOTFOUND = MAKE_HRESULT_ERROR(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = MAKE_HRESULT_ERROR(0x800401F9);
constexpr HRESULT CO_E_BAD_PATH = MAKE_HRESULT_ERROR(0x80080004);
constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = MAKE_HRESULT_ERROR(0x80040003);
constexpr HRESULT OLE_E_NOCONNECTION = MAKE_HRESULT_ERROR(0x80040004);
constexpr HRESULT OLE_E_NOTRUNNING = MAKE_HRESULT_ERROR(0x80040005);
constexpr HRESULT OLE_E_BLANK = MAKE_HRESULT_ERROR(0x80040007);
constexpr HRESULT OLE_E_INVALIDRECT = MAKE_HRESULT_ERROR(0x8004000D);
constexpr HRESULT DV_E_DVASPECT = MAKE_HRESULT_ERROR(0x8004006B);
constexpr HRESULT OLEOBJ_E_NOVERBS = MAKE_HRESULT_ERROR(0x80040180);
constexpr HRESULT OLEOBJ_E_INVALIDVERB = MAKE_HRESULT_ERROR(0x80040181);
// This code is positive, so it is a success code: SUCCEEDED holds for it even though it reports an
// invalid verb.
constexpr HRESULT OLEOBJ_S_INVALIDVERB = 0x00040180;
constexpr HRESULT VIEW_E_DRAW = MAKE_HRESULT_ERROR(0x80040140);
constexpr HRESULT CONNECT_E_NOCONNECTION = MAKE_HRESULT_ERROR(0x80040200);
constexpr HRESULT CONNECT_E_ADVISELIMIT = MAKE_HRESULT_ERROR(0x80040201);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = MAKE_HRESULT_ERROR(0x80040202);
constexpr HRESULT SELFREG_E_TYPELIB = MAKE_HRESULT_ERROR(0x80040200);
constexpr HRESULT SELFREG_E_CLASS = MAKE_HRESULT_ERROR(0x80040201);
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = MAKE_HRESULT_ERROR(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = MAKE_HRESULT_ERROR(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = MAKE_HRESULT_ERROR(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = MAKE_HRESULT_ERROR(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = MAKE_HRESULT_ERROR(0x80020006);
constexpr HRESULT DISP_E_NONAMEDARGS = MAKE_HRESULT_ERROR(0x80020007);
constexpr HRESULT DISP_E_BADVARTYPE = MAKE_HRESULT_ERROR(0x80020008);
constexpr HRESULT DISP_E_EXCEPTION = MAKE_HRESULT_ERROR(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = MAKE_HRESULT_ERROR(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = MAKE_HRESULT_ERROR(0x8002000B);
constexpr HRESULT DISP_E_BADPARAMCOUNT = MAKE_HRESULT_ERROR(0x8002000E);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = MAKE_HRESULT_ERROR(0x8002000F);
constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = MAKE_HRESULT_ERROR(0x8002802B);
constexpr HRESULT TYPE_E_LIBNOTREGISTERED = MAKE_HRESULT_ERROR(0x8002801D);
constexpr HRESULT TYPE_E_CANTLOADLIBRARY = MAKE_HRESULT_ERROR(0x80029C4A);
constexpr HRESULT TYPE_E_REGISTRYACCESS = MAKE_HRESULT_ERROR(0x8002801C);
constexpr HRESULT STG_E_INVALIDFUNCTION = MAKE_HRESULT_ERROR(0x80030001);
constexpr HRESULT STG_E_INVALIDPOINTER = MAKE_HRESULT_ERROR(0x80030009);
constexpr HRESULT STG_E_WRITEFAULT = MAKE_HRESULT_ERROR(0x8003001D);
constexpr HRESULT STG_E_READFAULT = MAKE_HRESULT_ERROR(0x8003001E);
constexpr HRESULT STG_E_INVALIDPARAMETER = MAKE_HRESULT_ERROR(0x80030057);
constexpr HRESULT STG_E_MEDIUMFULL = MAKE_HRESULT_ERROR(0x80030070);
constexpr HRESULT STG_E_INVALIDHEADER = MAKE_HRESULT_ERROR(0x800300FB);
constexpr HRESULT CTL_E_INVALIDPROPERTYVALUE = MAKE_HRESULT_ERROR(0x800A017C);
constexpr HRESULT CTL_E_SETNOTPERMITTED = MAKE_HRESULT_ERROR(0x800A017F);

// ---------------------------------------------------------------- CY, integers

// Currency: a 64-bit integer scaled by 10000 (font sizes: 1/10000 point).
struct CY {
    // The value is scaled by 10000: a font size of 9.75 points is stored as 97500.
    LONGLONG int64;
};
static_assert(sizeof(CY) == 8);

// Only QuadPart is declared, so the full 64-bit value is the sole way to reach these unions.
union LARGE_INTEGER {
    LONGLONG QuadPart;
};
union ULARGE_INTEGER {
    ULONGLONG QuadPart;
};

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct RECT {
    LONG left, top, right, bottom;
};
using RECTL = RECT;
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPCRECTL = const RECTL*;
struct POINT {
    LONG x, y;
};
struct SIZE {
    LONG cx, cy;
};
using SIZEL = SIZE;

// ---------------------------------------------------------------- VARIANT

enum VARENUM : VARTYPE {
    // The low values are base types. VT_VECTOR, VT_ARRAY and VT_BYREF are flag bits ORed onto a
    // base type, and VT_TYPEMASK recovers that type: VT_BYREF|VT_I4 is 0x4003, and masking it
    // gives 3 (VT_I4).
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_PTR = 26,
    VT_USERDEFINED = 29,
    VT_RECORD = 36,
    VT_VECTOR = 0x1000,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_RESERVED = 0x8000,
    VT_TYPEMASK = 0x0FFF,
};

struct IUnknown;
struct IDispatch;

struct BRECORD {
    void* pvRecord;
    void* pRecInfo;
};

// 24 bytes on x86-64: the type code and three reserved words, then the value
// at offset 8 (16 bytes, the size of the two-pointer record form).
struct VARIANT {
    // vt names the union member that currently holds the value, including the VT_BYREF pointer
    // members.
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    // Every member starts at offset 8, so lVal, llVal and the pointers share their first bytes.
    // Reading a member other than the one vt names gives reinterpreted bytes.
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        BYTE* pbVal;
        SHORT* piVal;
        LONG* plVal;
        DOUBLE* pdblVal;
        VARIANT_BOOL* pboolVal;
        CY* pcyVal;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        VARIANT* pvarVal;
        void* byref;
        char cVal;
        USHORT uiVal;
        ULONG ulVal;
        ULONGLONG ullVal;
        INT intVal;
        UINT uintVal;
        // BRECORD's two pointers, 16 bytes, make it the largest member; it fixes the union size
        // and so the 24-byte total.
        BRECORD brecVal;
    };
};
using VARIANTARG = VARIANT;
// These asserts fail the build if the layout drifts from the x64 ABI: 24 bytes in total, with the
// value at offset 8.
static_assert(sizeof(VARIANT) == 24);
static_assert(offsetof(VARIANT, lVal) == 8);

struct DISPPARAMS {
    // With reverse order, rgvarg[0] is the last argument and rgvarg[cArgs-1] the first. Named
    // arguments come first in rgvarg, matched by index to rgdispidNamedArgs; a property put names
    // its value with DISPID_PROPERTYPUT.
    VARIANTARG* rgvarg; // arguments in reverse order
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    // The deferred fill-in callback, when set, is called to complete the other fields after the
    // fact.
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
    SCODE scode;
};

// These are single bits that callers may combine; for example,
// DISPATCH_METHOD|DISPATCH_PROPERTYGET is 3, used when a member can be either called or read.
constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

// Standard and ambient DISPIDs are negative, which keeps them apart from the zero-or-positive IDs
// a type library gives its own members.
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_VALUE = 0;
constexpr DISPID DISPID_PROPERTYPUT = -3;
constexpr DISPID DISPID_NEWENUM = -4;
constexpr DISPID DISPID_BACKCOLOR = -501;
constexpr DISPID DISPID_FONT = -512;
constexpr DISPID DISPID_FORECOLOR = -513;
constexpr DISPID DISPID_CAPTION = -518;
constexpr DISPID DISPID_TEXT = -517;
constexpr DISPID DISPID_ENABLED = -514;
constexpr DISPID DISPID_REFRESH = -550;
constexpr DISPID DISPID_ABOUTBOX = -552;
constexpr DISPID DISPID_AMBIENT_BACKCOLOR = -701;
constexpr DISPID DISPID_AMBIENT_DISPLAYNAME = -702;
constexpr DISPID DISPID_AMBIENT_FONT = -703;
constexpr DISPID DISPID_AMBIENT_FORECOLOR = -704;
constexpr DISPID DISPID_AMBIENT_LOCALEID = -705;
constexpr DISPID DISPID_AMBIENT_USERMODE = -709;
constexpr DISPID DISPID_AMBIENT_UIDEAD = -710;
constexpr DISPID DISPID_AMBIENT_SHOWGRABHANDLES = -711;
constexpr DISPID DISPID_AMBIENT_SHOWHATCHING = -712;
constexpr DISPID DISPID_AMBIENT_SUPPORTSMNEMONICS = -714;
constexpr DISPID DISPID_AMBIENT_AUTOCLIP = -715;
constexpr DISPID DISPID_AMBIENT_APPEARANCE = -716;

// These locale IDs are the standard placeholders for the user and system default locales;
// LOCALE_NEUTRAL is 0.
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr LCID LOCALE_NEUTRAL = 0;
