// The string and variant functions against their documented answers, one
// table per function where several cases share a shape.
#include <gtest/gtest.h>

#include <com/bstr.h>
#include <com/implements.h>
#include <com/ptr.h>
#include <com/types.h>
#include <com/variant.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

com::Variant changed(const VARIANT& v, VARTYPE vt, HRESULT* hr = nullptr, USHORT flags = 0)
{
    com::Variant out;
    HRESULT r = VariantChangeType(&out, &v, flags, vt);
    if (hr)
        *hr = r;
    return out;
}

VARIANT boolean(VARIANT_BOOL b)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = b;
    return v;
}

std::u16string text(const VARIANT& v) { return std::u16string(com::view(v.bstrVal)); }

// An object whose value is 42, and which notes how it was asked for it.
class ValueObject : public com::implements<ValueObject, IDispatch> {
public:
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override
    {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override
    {
        calls.push_back({id, flags, params ? params->cArgs : 99u});
        if (!result)
            return E_INVALIDARG;
        result->vt = VT_I4;
        result->lVal = 42;
        return S_OK;
    }

    struct Call {
        DISPID id;
        WORD flags;
        UINT args;
    };
    std::vector<Call> calls;
};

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
// must not reach a method as -2147352572, nor vanish as VT_EMPTY. Every
// destination the platform names is a type mismatch; one that names nothing
// is a bad type.
TEST(VariantConformance, ErrorConvertsToNothingElse)
{
    VARIANT err;
    VariantInit(&err);
    err.vt = VT_ERROR;
    err.scode = DISP_E_PARAMNOTFOUND;
    for (VARTYPE vt = 0; vt <= 72; ++vt) {
        const bool named = (vt <= VT_UINT && vt != 15) || vt == VT_RECORD;
        const HRESULT expected = vt == VT_ERROR ? S_OK : named ? DISP_E_TYPEMISMATCH : DISP_E_BADVARTYPE;
        HRESULT hr = E_FAIL;
        com::Variant out = changed(err, vt, &hr);
        EXPECT_EQ(hr, expected) << "to vt " << vt;
        EXPECT_EQ(out.vt, vt == VT_ERROR ? VT_ERROR : VT_EMPTY) << "to vt " << vt;
    }
    EXPECT_EQ(changed(err, VT_ERROR).scode, DISP_E_PARAMNOTFOUND);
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
        {u"True", VARIANT_TRUE},     {u"false", VARIANT_FALSE}, {u"FALSE", VARIANT_FALSE}, {u"#TRUE#", VARIANT_TRUE},
        {u"#FALSE#", VARIANT_FALSE}, {u"1", VARIANT_TRUE},      {u"0", VARIANT_FALSE},
    };
    for (const Case& c : cases) {
        HRESULT hr = E_FAIL;
        com::Variant b = changed(com::Variant::str(c.text), VT_BOOL, &hr);
        EXPECT_EQ(hr, S_OK) << com::toUtf8(c.text);
        EXPECT_EQ(b.boolVal, c.expected) << com::toUtf8(c.text);
    }
    // The "#...#" forms match in capitals only.
    for (std::u16string bad : {u"#TRUE", u"TRUE#", u"##", u"yes", u"#true#", u"#False#", u"#false#", u"#True#"}) {
        for (VARTYPE vt : {VT_BOOL, VT_I2}) {
            HRESULT hr = S_OK;
            changed(com::Variant::str(bad), vt, &hr);
            EXPECT_EQ(hr, DISP_E_TYPEMISMATCH) << com::toUtf8(bad) << " to vt " << vt;
        }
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

// A Boolean holds a 16-bit number, and one that is neither 0 nor -1 (a
// component that stored 1) converts as that number; only the words of
// VARIANT_ALPHABOOL read any non-zero as true.
TEST(VariantConformance, BooleanConvertsAsTheNumberItHolds)
{
    for (VARIANT_BOOL b : {VARIANT_BOOL(1), VARIANT_BOOL(-32768), VARIANT_BOOL(2), VARIANT_TRUE, VARIANT_FALSE}) {
        SCOPED_TRACE("bool " + std::to_string(b));
        const VARIANT v = boolean(b);
        EXPECT_EQ(changed(v, VT_I2).iVal, b);
        EXPECT_EQ(changed(v, VT_I4).lVal, b);
        EXPECT_EQ(changed(v, VT_I8).llVal, b);
        EXPECT_EQ(changed(v, VT_R8).dblVal, b);
        EXPECT_EQ(changed(v, VT_CY).cyVal.int64, b * 10000LL);
        EXPECT_EQ(text(changed(v, VT_BSTR)), com::fromUtf8(std::to_string(b)));
        EXPECT_EQ(text(changed(v, VT_BSTR, nullptr, VARIANT_ALPHABOOL)), b ? u"True" : u"False");
        EXPECT_EQ(changed(v, VT_BOOL).boolVal, b);
    }
    EXPECT_EQ(changed(boolean(1), VT_UI1).bVal, 1);
    EXPECT_EQ(changed(boolean(1), VT_UI2).uiVal, 1);
}

// VariantClear releases what the variant owns and sets the type; the value
// bits are left as they were.
TEST(VariantConformance, ClearChangesOnlyTheType)
{
    LONG target = 0x4321;
    auto object = com::make<ValueObject>();
    std::vector<VARIANT> cases(4);
    for (VARIANT& v : cases)
        std::memset(&v, 0xA5, sizeof v);
    cases[0].vt = VT_UI4;
    cases[0].ulVal = ~0u;
    cases[1].vt = VT_I4 | VT_BYREF;
    cases[1].plVal = &target;
    cases[2].vt = VT_BSTR;
    cases[2].bstrVal = SysAllocString(u"freed");
    cases[3].vt = VT_DISPATCH;
    cases[3].pdispVal = object.get();
    object->AddRef(); // the variant's reference
    for (VARIANT& v : cases) {
        SCOPED_TRACE("vt " + std::to_string(v.vt));
        VARIANT before;
        std::memcpy(&before, &v, sizeof before);
        before.vt = VT_EMPTY;
        ASSERT_EQ(VariantClear(&v), S_OK);
        EXPECT_EQ(std::memcmp(&v, &before, sizeof v), 0);
    }
    EXPECT_EQ(target, 0x4321);
    EXPECT_EQ(object->AddRef(), 2u); // the variant's reference was given back
    object->Release();
}

// A VT_BSTR holding a null string copies as an empty string, never as null.
TEST(VariantConformance, CopyOfANullStringIsAnEmptyString)
{
    VARIANT src;
    VariantInit(&src);
    src.vt = VT_BSTR;
    src.bstrVal = nullptr;
    BSTR none = nullptr;
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_BSTR | VT_BYREF;
    ref.pbstrVal = &none;

    com::Variant copy, ind, indOfRef;
    ASSERT_EQ(VariantCopy(&copy, &src), S_OK);
    ASSERT_EQ(VariantCopyInd(&ind, &src), S_OK);
    ASSERT_EQ(VariantCopyInd(&indOfRef, &ref), S_OK);
    for (const com::Variant* v : {&copy, &ind, &indOfRef}) {
        EXPECT_EQ(v->vt, VT_BSTR);
        ASSERT_NE(v->bstrVal, nullptr);
        EXPECT_EQ(SysStringLen(v->bstrVal), 0u);
        EXPECT_EQ(v->bstrVal[0], u'\0');
    }
}

// Every string starts on an 8-byte boundary, whatever its length and maker.
TEST(BstrConformance, AlignedToEight)
{
    std::vector<BSTR> made;
    for (UINT n = 0; n < 24; ++n) {
        const std::u16string s(n, u'x');
        made.push_back(SysAllocString(s.c_str()));
        made.push_back(SysAllocStringLen(nullptr, n));
        made.push_back(SysAllocStringByteLen("abcdefghijklmnopqrstuvwxyz", n));
        BSTR grown = SysAllocString(u"a");
        SysReAllocString(&grown, (s + u"yy").c_str());
        made.push_back(grown);
    }
    for (BSTR b : made) {
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 8, 0u) << SysStringByteLen(b);
        SysFreeString(b);
    }
}

// A string made shorter keeps its memory, with its new terminator in place.
TEST(BstrConformance, ShrinkingKeepsTheMemory)
{
    BSTR s = SysAllocStringLen(nullptr, 64);
    std::memset(s, 0xAB, 64 * sizeof(OLECHAR));
    BSTR before = s;
    ASSERT_TRUE(SysReAllocStringLen(&s, nullptr, 24));
    EXPECT_EQ(s, before);
    EXPECT_EQ(SysStringLen(s), 24u);
    EXPECT_EQ(s[24], u'\0');

    ASSERT_TRUE(SysReAllocStringLen(&s, u"xyz", 3));
    EXPECT_EQ(s, before);
    EXPECT_EQ(std::u16string(com::view(s)), u"xyz");
    EXPECT_EQ(s[3], u'\0');

    ASSERT_TRUE(SysReAllocString(&s, u"x"));
    EXPECT_EQ(s, before);
    EXPECT_EQ(std::u16string(com::view(s)), u"x");

    ASSERT_TRUE(SysReAllocStringLen(&s, u"longer", 6)); // growing may move it
    EXPECT_EQ(std::u16string(com::view(s)), u"longer");
    SysFreeString(s);
}

// An object converts to a scalar through its value property, read as a
// property (DISPATCH_PROPERTYGET alone, no arguments), never called as a
// method.
TEST(VariantConformance, AnObjectsValueIsReadAsAProperty)
{
    auto object = com::make<ValueObject>();
    const com::Variant v = com::Variant::dispatch(object.get());
    EXPECT_EQ(changed(v, VT_I4).lVal, 42);
    EXPECT_EQ(text(changed(v, VT_BSTR)), u"42");
    EXPECT_EQ(changed(v, VT_R8).dblVal, 42.0);
    ASSERT_EQ(object->calls.size(), 3u);
    for (const ValueObject::Call& call : object->calls) {
        EXPECT_EQ(call.id, DISPID_VALUE);
        EXPECT_EQ(call.flags, DISPATCH_PROPERTYGET);
        EXPECT_EQ(call.args, 0u);
    }
}

// A destination that names no type is refused whatever the source (no
// value is read from an object first), and the destination keeps its value.
TEST(VariantConformance, ADestinationThatNamesNothingIsRefused)
{
    auto object = com::make<ValueObject>();
    VARIANT err;
    VariantInit(&err);
    err.vt = VT_ERROR;
    VARIANT null;
    VariantInit(&null);
    null.vt = VT_NULL;
    const com::Variant sources[] = {com::Variant(boolean(1)), com::Variant::str(u"abc"),
                                    com::Variant(null),       com::Variant(),
                                    com::Variant(err),        com::Variant::dispatch(object.get())};
    std::vector<VARTYPE> bad = {
        15, 37, 64, 72, 0xFFF, VT_VECTOR | VT_I4, VT_RESERVED | VT_I4, VT_BYREF | VT_I4, VT_ARRAY | VT_I4};
    for (VARTYPE vt = VT_VOID; vt < VT_RECORD; ++vt)
        bad.push_back(vt);
    for (const com::Variant& src : sources) {
        for (VARTYPE vt : bad) {
            SCOPED_TRACE("vt " + std::to_string(src.vt) + " to " + std::to_string(vt));
            com::Variant dest = com::Variant::str(u"kept");
            const BSTR kept = dest.bstrVal;
            EXPECT_EQ(VariantChangeType(&dest, &src, 0, vt), DISP_E_BADVARTYPE);
            EXPECT_EQ(dest.vt, VT_BSTR);
            EXPECT_EQ(dest.bstrVal, kept);
            EXPECT_EQ(text(dest), u"kept");
        }
    }
    EXPECT_TRUE(object->calls.empty());
}

// Currency to an integer rounds a half to the even neighbour, on both sides
// of zero; anything past the half rounds away from it.
TEST(VariantConformance, CurrencyToIntegerRoundsHalfToEven)
{
    struct Case {
        LONGLONG cy; // in 1/10000
        LONGLONG expected;
    };
    const Case cases[] = {
        {5000, 0},  {15000, 2}, {25000, 2},   {35000, 4},   {-5000, 0}, {-15000, -2}, {-25000, -2},   {-35000, -4},
        {25001, 3}, {24999, 2}, {-25001, -3}, {-24999, -2}, {4999, 0},  {-4999, 0},   {1275000, 128}, {1265000, 126},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cy " + std::to_string(c.cy));
        const com::Variant v = com::Variant::cy(c.cy);
        EXPECT_EQ(changed(v, VT_I2).iVal, c.expected);
        EXPECT_EQ(changed(v, VT_I4).lVal, c.expected);
        EXPECT_EQ(changed(v, VT_I8).llVal, c.expected);
    }
}

// A currency's text: a minus sign before the whole number (even a zero one),
// up to four decimals without trailing zeros, the extremes whole.
TEST(VariantConformance, CurrencyToText)
{
    struct Case {
        LONGLONG cy;
        std::u16string text;
    };
    const Case cases[] = {
        {0, u"0"},
        {10000, u"1"},
        {-10000, u"-1"},
        {15000, u"1.5"},
        {-15000, u"-1.5"},
        {-5000, u"-0.5"},
        {-1, u"-0.0001"},
        {9, u"0.0009"},
        {-123400, u"-12.34"},
        {-100001, u"-10.0001"},
        {std::numeric_limits<LONGLONG>::max(), u"922337203685477.5807"},
        {std::numeric_limits<LONGLONG>::min(), u"-922337203685477.5808"},
    };
    for (const Case& c : cases) {
        HRESULT hr = E_FAIL;
        const com::Variant t = changed(com::Variant::cy(c.cy), VT_BSTR, &hr);
        ASSERT_EQ(hr, S_OK);
        EXPECT_EQ(text(t), c.text) << c.cy;
    }
}
