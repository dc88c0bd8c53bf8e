/*
 * Checks the COM value types against fixed expectations: GUID text parsing and byte layout, the
 * widths and offsets of the ABI structures, and BSTR allocation with its hidden length prefix. It
 * also covers UTF-8 and ANSI text conversion and the conversion rules of VariantChangeType. The
 * tests share no state; the changed helper wraps VariantChangeType so a test can read the result
 * and, when it asks, the HRESULT.
 */
#include <gtest/gtest.h>

#include <com/bstr.h>
#include <com/types.h>
#include <com/variant.h>

#include <cstring>

TEST(Guid, TextRoundTrip)
{
    constexpr GUID g = com::guid("{0BE35203-8F91-11CE-9DE3-00AA004BB851}");
    EXPECT_EQ(g.Data1, 0x0BE35203u);
    EXPECT_EQ(g.Data2, 0x8F91);
    EXPECT_EQ(g.Data3, 0x11CE);
    EXPECT_EQ(g.Data4[0], 0x9D);
    EXPECT_EQ(g.Data4[7], 0x51);
    EXPECT_EQ(com::toString(g), "{0BE35203-8F91-11CE-9DE3-00AA004BB851}");
    EXPECT_EQ(com::parseGuid("{0be35203-8f91-11ce-9de3-00aa004bb851}"), std::optional<GUID>(g));
}

TEST(Guid, StandardByteLayout)
{
    constexpr GUID g = com::guid("01020304-0506-0708-090A-0B0C0D0E0F10");
    unsigned char bytes[16];
    std::memcpy(bytes, &g, 16);
    // Data1, Data2 and Data3 are stored as integers, so their bytes appear reversed, low byte
    // first; Data4's eight bytes keep their text order.
    const unsigned char want[16] = {4, 3, 2, 1, 6, 5, 8, 7, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(0, std::memcmp(bytes, want, 16));
}

TEST(Guid, MalformedTextIsRejected)
{
    // Each string is wrong in one way: empty, braces only, a digit short, an unclosed brace, a
    // wrong separator or a non-hex digit.
    for (const char* bad : {"", "{}", "0BE35203-8F91-11CE-9DE3-00AA004BB85", "{0BE35203-8F91-11CE-9DE3-00AA004BB851",
                            "0BE35203+8F91-11CE-9DE3-00AA004BB851", "0BE35203-8F91-11CE-9DE3-00AA004BB85G"})
        EXPECT_FALSE(com::parseGuid(bad)) << bad;
    CLSID c;
    EXPECT_EQ(CLSIDFromString(u"nonsense", &c), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromString(u"{0BE35203-8F91-11CE-9DE3-00AA004BB851}", &c), S_OK);
    OLECHAR buf[39];
    // The text is 38 characters, and the returned count includes the terminator, so 39; a buffer
    // of 38 has no room for the terminator and gets 0.
    EXPECT_EQ(StringFromGUID2(c, buf, 39), 39);
    EXPECT_EQ(std::u16string(buf), u"{0BE35203-8F91-11CE-9DE3-00AA004BB851}");
    EXPECT_EQ(StringFromGUID2(c, buf, 38), 0);
}

TEST(Abi, WidthsAndLayouts)
{
    static_assert(sizeof(HRESULT) == 4 && sizeof(LONG) == 4 && sizeof(ULONG) == 4 && sizeof(DWORD) == 4);
    static_assert(sizeof(DISPID) == 4 && sizeof(LCID) == 4 && sizeof(BOOL) == 4 && sizeof(VARIANT_BOOL) == 2);
    static_assert(sizeof(OLECHAR) == 2);
    // VARIANT's value starts at offset 8, after the type and reserved fields; DISPPARAMS holds two
    // 8-byte pointers before its two counts.
    static_assert(sizeof(VARIANT) == 24 && offsetof(VARIANT, lVal) == 8 && offsetof(VARIANT, bstrVal) == 8);
    static_assert(offsetof(DISPPARAMS, rgvarg) == 0 && offsetof(DISPPARAMS, rgdispidNamedArgs) == 8 &&
                  offsetof(DISPPARAMS, cArgs) == 16 && offsetof(DISPPARAMS, cNamedArgs) == 20);
    static_assert(offsetof(EXCEPINFO, bstrSource) == 8 && offsetof(EXCEPINFO, scode) == 56);
    EXPECT_EQ(E_NOINTERFACE, static_cast<HRESULT>(0x80004002));
    EXPECT_EQ(REGDB_E_CLASSNOTREG, static_cast<HRESULT>(0x80040154));
    EXPECT_EQ(SELFREG_E_TYPELIB, static_cast<HRESULT>(0x80040200));
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, static_cast<HRESULT>(0x80020003));
}

TEST(Bstr, LengthPrefixAndTerminator)
{
    BSTR b = SysAllocString(u"abc");
    ASSERT_NE(b, nullptr);
    std::uint32_t prefix;
    // The four bytes just before the returned pointer hold the length in bytes, not characters: 3
    // characters give 6.
    std::memcpy(&prefix, reinterpret_cast<char*>(b) - 4, 4);
    EXPECT_EQ(prefix, 6u);
    EXPECT_EQ(SysStringLen(b), 3u);
    EXPECT_EQ(SysStringByteLen(b), 6u);
    EXPECT_EQ(b[3], 0);
    SysFreeString(b);
}

TEST(Bstr, EmptyAndNull)
{
    BSTR e = SysAllocString(u"");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(SysStringLen(e), 0u);
    EXPECT_EQ(e[0], 0);
    SysFreeString(e);
    // A null source gives a null BSTR; SysStringLen and com::view treat null as an empty string,
    // and SysFreeString accepts it.
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
    EXPECT_TRUE(com::view(nullptr).empty());
}

TEST(Bstr, EmbeddedNulKeepsItsLength)
{
    const char16_t text[] = {u'a', 0, u'b'};
    BSTR b = SysAllocStringLen(text, 3);
    EXPECT_EQ(SysStringLen(b), 3u);
    EXPECT_EQ(com::view(b), std::u16string_view(text, 3));
    BSTR c = nullptr;
    VARIANT v, w;
    VariantInit(&v);
    VariantInit(&w);
    v.vt = VT_BSTR;
    v.bstrVal = b;
    // The copy must be a new BSTR that keeps the full length of 3 across the embedded NUL.
    ASSERT_EQ(VariantCopy(&w, &v), S_OK);
    EXPECT_EQ(SysStringLen(w.bstrVal), 3u);
    EXPECT_NE(w.bstrVal, b);
    VariantClear(&v);
    VariantClear(&w);
    SysFreeString(c);
}

TEST(Bstr, OddByteLengthAndReAlloc)
{
    BSTR b = SysAllocStringByteLen("abc", 3);
    EXPECT_EQ(SysStringByteLen(b), 3u);
    // 3 bytes hold one whole character, so SysStringLen rounds down to 1, and a NUL byte still
    // follows the third byte.
    EXPECT_EQ(SysStringLen(b), 1u);
    EXPECT_EQ(reinterpret_cast<char*>(b)[3], 0);
    EXPECT_TRUE(SysReAllocString(&b, u"longer text"));
    EXPECT_EQ(com::view(b), u"longer text");
    // b + 1 points into the buffer being replaced; the result ong shows the source was read before
    // the old buffer went away.
    EXPECT_TRUE(SysReAllocStringLen(&b, b + 1, 3)); // from its own text
    EXPECT_EQ(com::view(b), u"ong");
    SysFreeString(b);
    // 0xFFFFFFF0 characters at 2 bytes each exceed a 32-bit byte count, so the allocation returns
    // null.
    EXPECT_EQ(SysAllocStringLen(u"x", 0xFFFFFFF0u), nullptr); // size overflow
}

TEST(Bstr, Utf8AndAnsi)
{
    EXPECT_EQ(com::toUtf8(u"Grüße €"), "Grüße €");
    EXPECT_EQ(com::fromUtf8("Grüße €"), u"Grüße €");
    // é and € map to one byte each; a character with no single-byte form becomes a question mark.
    EXPECT_EQ(com::toAnsi(u"é€\u4E00"), "\xE9\x80?");
    EXPECT_EQ(com::fromAnsi("\xE9\x80"), u"é€");
    EXPECT_EQ(com::toAnsi(com::fromAnsi("\x81\x8D\x8F\x90\x9D")), "\x81\x8D\x8F\x90\x9D"); // unassigned bytes survive
}

namespace {
com::Variant changed(const VARIANT& v, VARTYPE vt, HRESULT* hr = nullptr)
{
    com::Variant out;
    // Converts into a fresh Variant with no flags; the HRESULT is stored only when the caller
    // passes a place for it.
    HRESULT r = VariantChangeType(&out, &v, 0, vt);
    if (hr)
        *hr = r;
    return out;
}
} // namespace

TEST(Variant, IntegerConversions)
{
    EXPECT_EQ(changed(com::Variant::i4(192), VT_I2).iVal, 192);
    HRESULT hr;
    // 40000 is above the 16-bit maximum of 32767, so narrowing to VT_I2 reports overflow.
    changed(com::Variant::i4(40000), VT_I2, &hr);
    EXPECT_EQ(hr, DISP_E_OVERFLOW);
    EXPECT_EQ(changed(com::Variant::r8(2.5), VT_I4).lVal, 2); // half to even
    EXPECT_EQ(changed(com::Variant::r8(3.5), VT_I4).lVal, 4);
    // Spaces around a number are ignored, but trailing letters or an empty string give a type
    // mismatch.
    EXPECT_EQ(changed(com::Variant::str(u" -12 "), VT_I2).iVal, -12);
    changed(com::Variant::str(u"12abc"), VT_I4, &hr);
    EXPECT_EQ(hr, DISP_E_TYPEMISMATCH);
    changed(com::Variant::str(u""), VT_I4, &hr);
    EXPECT_EQ(hr, DISP_E_TYPEMISMATCH);
    com::Variant empty;
    // VT_EMPTY converts to 0, while VT_NULL has no numeric value and is refused.
    EXPECT_EQ(changed(empty, VT_I4).lVal, 0);
    com::Variant null;
    null.vt = VT_NULL;
    changed(null, VT_I4, &hr);
    EXPECT_EQ(hr, DISP_E_TYPEMISMATCH);
}

TEST(Variant, BooleanIsMinusOne)
{
    EXPECT_EQ(changed(com::Variant::i4(5), VT_BOOL).boolVal, VARIANT_TRUE);
    EXPECT_EQ(changed(com::Variant::i4(0), VT_BOOL).boolVal, VARIANT_FALSE);
    // True is stored as -1, so it converts to -1 as an integer and to the text -1.
    EXPECT_EQ(changed(com::Variant::boolean(true), VT_I4).lVal, -1);
    EXPECT_EQ(changed(com::Variant::str(u"True"), VT_BOOL).boolVal, VARIANT_TRUE);
    EXPECT_EQ(com::view(changed(com::Variant::boolean(true), VT_BSTR).bstrVal), u"-1");
}

TEST(Variant, CurrencyForFontSizes)
{
    // Currency is an integer scaled by 10000: 9.75 becomes 97500 and 18 becomes 180000, and the
    // conversions back divide again.
    EXPECT_EQ(changed(com::Variant::r8(9.75), VT_CY).cyVal.int64, 97500);
    EXPECT_EQ(changed(com::Variant::i4(18), VT_CY).cyVal.int64, 180000);
    EXPECT_EQ(changed(com::Variant::cy(97500), VT_R8).dblVal, 9.75);
    EXPECT_EQ(com::view(changed(com::Variant::cy(97500), VT_BSTR).bstrVal), u"9.75");
    EXPECT_EQ(changed(com::Variant::str(u"9.75"), VT_CY).cyVal.int64, 97500);
}

TEST(Variant, ToStringAndBack)
{
    EXPECT_EQ(com::view(changed(com::Variant::i2(-3), VT_BSTR).bstrVal), u"-3");
    EXPECT_EQ(com::view(changed(com::Variant::r8(1.5), VT_BSTR).bstrVal), u"1.5");
    EXPECT_EQ(com::view(changed(com::Variant(), VT_BSTR).bstrVal), u"");
}

TEST(Variant, FailureLeavesDestinationUntouched)
{
    com::Variant dest = com::Variant::i4(99);
    // The conversion fails before anything is written, so the old VT_I4 value 99 stays.
    HRESULT hr = VariantChangeType(&dest, com::Variant::str(u"x").ptr(), 0, VT_I4);
    EXPECT_EQ(hr, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(dest.vt, VT_I4);
    EXPECT_EQ(dest.lVal, 99);
}

TEST(Variant, InPlaceAndByRef)
{
    com::Variant v = com::Variant::str(u"42");
    // Source and destination may be the same variant; the BSTR is replaced by the converted short
    // 42.
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I2), S_OK);
    EXPECT_EQ(v.vt, VT_I2);
    EXPECT_EQ(v.iVal, 42);
    SHORT target = 17;
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_I2 | VT_BYREF;
    ref.piVal = &target;
    // A by-reference source is read through its pointer, giving target's 17.
    EXPECT_EQ(changed(ref, VT_I4).lVal, 17);
    com::Variant nonsense;
    // A by-reference target type is refused as a bad variant type.
    EXPECT_EQ(VariantChangeType(&nonsense, &ref, 0, VT_I4 | VT_BYREF), DISP_E_BADVARTYPE);
}
