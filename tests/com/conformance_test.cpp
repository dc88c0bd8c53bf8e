// The string and variant functions against their documented answers, one
// table per function where several cases share a shape.
#include <gtest/gtest.h>

#include <com/bstr.h>
#include <com/types.h>
#include <com/variant.h>

#include <cstring>
#include <string>

namespace {

com::Variant changed(const VARIANT& v, VARTYPE vt, HRESULT* hr = nullptr, USHORT flags = 0)
{
    com::Variant out;
    HRESULT r = VariantChangeType(&out, &v, flags, vt);
    if (hr)
        *hr = r;
    return out;
}

} // namespace

// A program grows or shrinks its own string in place: the source is the
// string itself, and nothing past its old end is read.
TEST(BstrConformance, ReAllocFromItsOwnText)
{
    struct Case {
        std::size_t from;
        UINT length;
        std::u16string expected;
    };
    const Case cases[] = {
        {0, 2, u"ab"},
        {0, 3, u"abc"},
        {0, 6, std::u16string(u"abc\0\0\0", 6)},
        {1, 5, std::u16string(u"bc\0\0\0", 5)},
        {3, 4, std::u16string(4, u'\0')},
    };
    for (const Case& c : cases) {
        BSTR s = SysAllocString(u"abc");
        ASSERT_TRUE(SysReAllocStringLen(&s, s + c.from, c.length)) << c.from << "," << c.length;
        EXPECT_EQ(SysStringLen(s), c.length);
        EXPECT_EQ(std::u16string(com::view(s)), c.expected) << c.from << "," << c.length;
        EXPECT_EQ(s[c.length], u'\0');
        SysFreeString(s);
    }
}

// An odd byte length: the terminator is whole, and a copy keeps every byte.
TEST(BstrConformance, OddByteLength)
{
    BSTR b = SysAllocStringByteLen("abc", 3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::char_traits<char16_t>::length(b), 2u); // "ab", then "c" and a zero byte, then the terminator
    SysFreeString(b);

    VARIANT src;
    VariantInit(&src);
    src.vt = VT_BSTR;
    src.bstrVal = SysAllocStringByteLen("Tes", 3);
    com::Variant copy;
    ASSERT_EQ(VariantCopy(&copy, &src), S_OK);
    EXPECT_EQ(SysStringByteLen(copy.bstrVal), 3u);
    EXPECT_EQ(std::memcmp(copy.bstrVal, "Tes", 3), 0);
    com::Variant ind;
    ASSERT_EQ(VariantCopyInd(&ind, &src), S_OK);
    EXPECT_EQ(SysStringByteLen(ind.bstrVal), 3u);
    VariantClear(&src);
}

// A VT_ERROR value is no number: an omitted argument (DISP_E_PARAMNOTFOUND)
// must not reach a method as -2147352572.
TEST(VariantConformance, ErrorConvertsToNothingElse)
{
    VARIANT err;
    VariantInit(&err);
    err.vt = VT_ERROR;
    err.scode = DISP_E_PARAMNOTFOUND;
    for (VARTYPE vt : {VT_I2, VT_I4, VT_R4, VT_R8, VT_CY, VT_DATE, VT_BSTR, VT_BOOL, VT_I1, VT_UI1, VT_UI2, VT_UI4,
                       VT_I8, VT_UI8, VT_INT, VT_UINT}) {
        HRESULT hr = S_OK;
        com::Variant out = changed(err, vt, &hr);
        EXPECT_EQ(hr, DISP_E_TYPEMISMATCH) << "to vt " << vt;
        EXPECT_EQ(out.vt, VT_EMPTY);
    }
    HRESULT hr = S_OK;
    com::Variant same = changed(err, VT_ERROR, &hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(same.scode, DISP_E_PARAMNOTFOUND);
}

// VARTYPEs that name nothing are refused by every function, as source and as
// destination, and the variant is left as it was.
TEST(VariantConformance, TypesThatNameNothing)
{
    std::vector<VARTYPE> bad = {15,
                                VT_VECTOR,
                                VT_VECTOR | VT_I4,
                                VT_RESERVED,
                                VT_RESERVED | VT_I4,
                                VT_EMPTY | VT_BYREF,
                                VT_NULL | VT_BYREF,
                                15 | VT_BYREF,
                                VT_TYPEMASK};
    for (VARTYPE vt = 24; vt <= 35; ++vt)
        bad.push_back(vt);
    for (VARTYPE vt : bad) {
        SCOPED_TRACE("vt " + std::to_string(vt));
        VARIANT v;
        std::memset(&v, 0, sizeof v);
        v.vt = vt;
        EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE);
        EXPECT_EQ(v.vt, vt);

        com::Variant dest = com::Variant::i4(7);
        EXPECT_EQ(VariantCopy(&dest, &v), DISP_E_BADVARTYPE);
        EXPECT_EQ(VariantCopyInd(&dest, &v), DISP_E_BADVARTYPE);
        EXPECT_EQ(dest.vt, VT_I4);
        EXPECT_EQ(dest.lVal, 7);

        com::Variant src = com::Variant::i4(1);
        EXPECT_EQ(VariantCopy(&v, &src), DISP_E_BADVARTYPE);
        EXPECT_EQ(VariantCopyInd(&v, &src), DISP_E_BADVARTYPE);
        EXPECT_EQ(v.vt, vt);
    }
    // Every type the platform names is accepted.
    for (VARTYPE vt : {VT_EMPTY, VT_NULL, VT_I2, VT_I4, VT_R8, VT_ERROR, VT_DECIMAL, VT_I1, VT_UINT, VT_RECORD}) {
        VARIANT v;
        std::memset(&v, 0, sizeof v);
        v.vt = vt;
        EXPECT_EQ(VariantClear(&v), S_OK) << "vt " << vt;
    }
}

// A VT_VARIANT reference must point at a value, not at another reference
// (which may be itself): E_INVALIDARG, at once.
TEST(VariantConformance, ReferenceToAReference)
{
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_VARIANT | VT_BYREF;
    self.pvarVal = &self;

    LONG target = 5;
    VARIANT inner;
    VariantInit(&inner);
    inner.vt = VT_I4 | VT_BYREF;
    inner.plVal = &target;
    VARIANT outer;
    VariantInit(&outer);
    outer.vt = VT_VARIANT | VT_BYREF;
    outer.pvarVal = &inner;

    for (VARIANT* v : {&self, &outer}) {
        com::Variant dest;
        EXPECT_EQ(VariantCopyInd(&dest, v), E_INVALIDARG);
        EXPECT_EQ(VariantChangeType(&dest, v, 0, VT_I4), E_INVALIDARG);
        EXPECT_EQ(dest.vt, VT_EMPTY);
    }

    VARIANT value = com::Variant::i4(9); // plain value: no ownership
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_VARIANT | VT_BYREF;
    ref.pvarVal = &value;
    com::Variant dest;
    ASSERT_EQ(VariantCopyInd(&dest, &ref), S_OK);
    EXPECT_EQ(dest.vt, VT_I4);
    EXPECT_EQ(dest.lVal, 9);
    EXPECT_EQ(changed(ref, VT_BSTR).vt, VT_BSTR);
}

TEST(VariantConformance, TextToBoolean)
{
    struct Case {
        std::u16string text;
        VARIANT_BOOL expected;
    };
    const Case cases[] = {
        {u"True", VARIANT_TRUE},   {u"false", VARIANT_FALSE}, {u"#TRUE#", VARIANT_TRUE}, {u"#FALSE#", VARIANT_FALSE},
        {u"#true#", VARIANT_TRUE}, {u"1", VARIANT_TRUE},      {u"0", VARIANT_FALSE},
    };
    for (const Case& c : cases) {
        HRESULT hr = E_FAIL;
        com::Variant b = changed(com::Variant::str(c.text), VT_BOOL, &hr);
        EXPECT_EQ(hr, S_OK) << com::toUtf8(c.text);
        EXPECT_EQ(b.boolVal, c.expected) << com::toUtf8(c.text);
    }
    for (std::u16string bad : {u"#TRUE", u"TRUE#", u"##", u"yes"}) {
        HRESULT hr = S_OK;
        changed(com::Variant::str(bad), VT_BOOL, &hr);
        EXPECT_EQ(hr, DISP_E_TYPEMISMATCH) << com::toUtf8(bad);
    }
}

// Plain decimals down to 1E-11 and below 1E+15; the exponent form beyond.
TEST(VariantConformance, DoubleToText)
{
    struct Case {
        double value;
        std::u16string text;
    };
    const Case cases[] = {
        {0.000056789, u"0.000056789"},
        {1.5e-7, u"0.00000015"},
        {1e-11, u"0.00000000001"},
        {1e-12, u"1E-12"},
        {-2.5e-20, u"-2.5E-20"},
        {0.0, u"0"},
        {100.0, u"100"},
        {-1234.5, u"-1234.5"},
        {1.0 / 3.0, u"0.333333333333333"},
        {123456789012345.0, u"123456789012345"},
        {1e15, u"1E+15"},
        {1.5e300, u"1.5E+300"},
    };
    for (const Case& c : cases) {
        HRESULT hr = E_FAIL;
        com::Variant t = changed(com::Variant::r8(c.value), VT_BSTR, &hr);
        ASSERT_EQ(hr, S_OK);
        EXPECT_EQ(std::u16string(com::view(t.bstrVal)), c.text) << c.value;
    }
}
