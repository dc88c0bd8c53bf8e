// The table-driven IDispatch, called the way the documentation describes
// Invoke: arguments last-first in rgvarg, DISPID_PROPERTYPUT as the named
// argument of a property put.
#include <gtest/gtest.h>

#include <com/dispatch.h>
#include <com/implements.h>

namespace {

// Declares the dispinterface Label implements; its members come only from dispatchTable below.
COM_DISPINTERFACE(ILabelDisp, "D0A9C0E1-0000-4000-8000-000000000010");

// Label's members are plain methods; the dispatch base routes Invoke calls to them through the
// table that dispatchTable returns.
class Label : public com::implements<Label, com::dispatch<Label, ILabelDisp>> {
public:
    HRESULT get_Text(BSTR* out)
    {
        *out = com::allocBstr(std::u16string_view(text_));
        return S_OK;
    }
    HRESULT put_Text(BSTR v)
    {
        text_ = com::view(v);
        return S_OK;
    }
    HRESULT get_ForeColor(OLE_COLOR* out)
    {
        *out = fore_;
        return S_OK;
    }
    HRESULT put_ForeColor(OLE_COLOR v)
    {
        fore_ = v;
        return S_OK;
    }
    HRESULT get_Length(SHORT* out)
    {
        *out = length_;
        return S_OK;
    }
    HRESULT put_Length(SHORT v)
    {
        length_ = v;
        return S_OK;
    }
    HRESULT get_Timer(VARIANT_BOOL* out)
    {
        *out = timer_;
        return S_OK;
    }
    HRESULT put_Timer(VARIANT_BOOL v)
    {
        timer_ = v;
        return S_OK;
    }
    HRESULT get_Size(CY* out)
    {
        *out = size_;
        return S_OK;
    }
    HRESULT put_Size(CY v)
    {
        size_ = v;
        return S_OK;
    }
    HRESULT AboutBox()
    {
        ++abouts;
        return S_OK;
    }
    // Repeats a n times, so a zero or negative n gives an empty string; the result is a new BSTR
    // written to out.
    HRESULT Join(BSTR a, SHORT n, BSTR* out)
    {
        std::u16string r;
        for (SHORT i = 0; i < n; ++i)
            r += com::view(a);
        *out = com::allocBstr(std::u16string_view(r));
        return S_OK;
    }
    // Fails on every call, so the tests can see how a member's error HRESULT leaves Invoke.
    HRESULT Fails() { return E_ACCESSDENIED; }
    HRESULT IsReady(VARIANT_BOOL* out)
    {
        *out = VARIANT_TRUE;
        return S_OK;
    }

    // Each entry binds a DISPID and a name to a getter with an optional setter, or to a method.
    // The array is static, so the table stays valid after return. ReadOnly (DISPID 5) has only a
    // getter and refuses puts. Timer and IsReady carry VT_BOOL, and the tests see their values
    // come back as VT_BOOL.
    static com::DispTable dispatchTable()
    {
        using D = com::disp<Label>;
        static const com::DispEntry table[] = {
            D::property<&Label::get_Text, &Label::put_Text>(DISPID_TEXT, u"Text"),
            D::property<&Label::get_ForeColor, &Label::put_ForeColor>(DISPID_FORECOLOR, u"ForeColor"),
            D::property<&Label::get_Length, &Label::put_Length>(1, u"ShadowLength"),
            D::property<&Label::get_Timer, &Label::put_Timer>(3, u"Timer", VT_BOOL),
            D::property<&Label::get_Size, &Label::put_Size>(4, u"Size"),
            D::property<&Label::get_Length>(5, u"ReadOnly"),
            D::method<&Label::AboutBox>(DISPID_ABOUTBOX, u"AboutBox"),
            D::method<&Label::Join>(10, u"Join"),
            D::method<&Label::Fails>(11, u"Fails"),
            D::method<&Label::IsReady>(0x60030000, u"IsReady", VT_BOOL),
        };
        return table;
    }

    // Counts AboutBox calls and is public so the tests can read it.
    int abouts = 0;

private:
    std::u16string text_ = u"Concave";
    OLE_COLOR fore_ = 0x00FF00FF;
    SHORT length_ = 5;
    VARIANT_BOOL timer_ = VARIANT_FALSE;
    // CY stores a value scaled by 10000, so 97500 is 9.75.
    CY size_{97500};
};

// Makes a put the standard way: the value sits in rgvarg and DISPID_PROPERTYPUT is its one named
// argument. No result, exception info or argument index is requested.
HRESULT put(IDispatch* d, DISPID id, VARIANT v, WORD flags = DISPATCH_PROPERTYPUT)
{
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS p{&v, &named, 1, 1};
    return d->Invoke(id, IID_NULL, 0, flags, &p, nullptr, nullptr, nullptr);
}

HRESULT get(IDispatch* d, DISPID id, VARIANT* out)
{
    DISPPARAMS p{nullptr, nullptr, 0, 0};
    // The out VARIANT is initialised first, so Invoke writes into an empty one.
    VariantInit(out);
    return d->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &p, out, nullptr, nullptr);
}

} // namespace

TEST(Dispatch, NamesToIds)
{
    auto l = com::make<Label>();
    DISPID id = 0;
    // Name lookup ignores case, so "shadowlength" finds ShadowLength, DISPID 1.
    EXPECT_EQ(com::idOfName(l.get(), u"shadowlength", &id), S_OK);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(com::idOfName(l.get(), u"Nope", &id), DISP_E_UNKNOWNNAME);
    // A failed lookup still writes DISPID_UNKNOWN into the id.
    EXPECT_EQ(id, DISPID_UNKNOWN);
    UINT n = 99;
    EXPECT_EQ(l->GetTypeInfoCount(&n), S_OK);
    // Label offers no type information, so the count is zero.
    EXPECT_EQ(n, 0u);
}

TEST(Dispatch, PropertyGetAndPutWithConversion)
{
    auto l = com::make<Label>();
    IDispatch* d = l.get();
    // The program sets ForeColor 192 as a 32-bit integer.
    EXPECT_EQ(put(d, DISPID_FORECOLOR, com::Variant::i4(192)), S_OK);
    com::Variant v;
    EXPECT_EQ(get(d, DISPID_FORECOLOR, &v), S_OK);
    // The OLE_COLOR getter hands its value back as VT_I4.
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 192);
    // A system colour as VT_UI4 keeps its bits.
    com::Variant sys;
    sys.vt = VT_UI4;
    sys.ulVal = 0x80000005u;
    EXPECT_EQ(put(d, DISPID_FORECOLOR, sys), S_OK);
    com::Variant back;
    get(d, DISPID_FORECOLOR, &back);
    EXPECT_EQ(back.ulVal, 0x80000005u);
    // A 16-bit property accepts VT_I4.
    EXPECT_EQ(put(d, 1, com::Variant::i4(100)), S_OK);
    com::Variant s;
    get(d, 1, &s);
    // The 16-bit property stores 100 and returns it as VT_I2.
    EXPECT_EQ(s.vt, VT_I2);
    EXPECT_EQ(s.iVal, 100);
    // A string property accepts a number.
    EXPECT_EQ(put(d, DISPID_TEXT, com::Variant::i4(7)), S_OK);
    com::Variant t;
    get(d, DISPID_TEXT, &t);
    // The number 7 is stored as the text "7".
    EXPECT_EQ(com::view(t.bstrVal), u"7");
    // Booleans are -1/0.
    EXPECT_EQ(put(d, 3, com::Variant::i4(1)), S_OK);
    com::Variant b;
    get(d, 3, &b);
    EXPECT_EQ(b.vt, VT_BOOL);
    // The 1 that was put becomes VARIANT_TRUE, not 1.
    EXPECT_EQ(b.boolVal, VARIANT_TRUE);
    // A font size arrives as VT_CY or as a double.
    EXPECT_EQ(put(d, 4, com::Variant::r8(18)), S_OK);
    com::Variant c;
    get(d, 4, &c);
    EXPECT_EQ(c.vt, VT_CY);
    // 18.0 as CY is 18 times 10000, which is 180000.
    EXPECT_EQ(c.cyVal.int64, 180000);
}

TEST(Dispatch, PutErrors)
{
    auto l = com::make<Label>();
    IDispatch* d = l.get();
    // 70000 is above the SHORT maximum of 32767.
    com::Variant big = com::Variant::i4(70000);
    UINT argErr = 77;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS p{&big, &named, 1, 1};
    EXPECT_EQ(d->Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYPUT, &p, nullptr, nullptr, &argErr), DISP_E_OVERFLOW);
    // argErr names rgvarg index 0, the only argument.
    EXPECT_EQ(argErr, 0u);
    // Text that is not a number cannot become a SHORT.
    EXPECT_EQ(put(d, 1, com::Variant::str(u"five")), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(put(d, 5, com::Variant::i2(1)), DISP_E_MEMBERNOTFOUND); // read-only
    // An unknown DISPID gives the same error as a put to a read-only property.
    EXPECT_EQ(put(d, 999, com::Variant::i2(1)), DISP_E_MEMBERNOTFOUND);
    com::Variant one = com::Variant::i2(1);
    // A put without DISPID_PROPERTYPUT as a named argument is refused with DISP_E_PARAMNOTFOUND.
    DISPPARAMS unnamed{&one, nullptr, 1, 0};
    EXPECT_EQ(d->Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYPUT, &unnamed, nullptr, nullptr, nullptr),
              DISP_E_PARAMNOTFOUND);
}

TEST(Dispatch, MethodsAsScriptingHostsCallThem)
{
    auto l = com::make<Label>();
    IDispatch* d = l.get();
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(d->Invoke(DISPID_ABOUTBOX, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
    // A method also runs when the method and property-get flags are combined; both calls reach
    // AboutBox, so abouts is 2.
    EXPECT_EQ(d->Invoke(DISPID_ABOUTBOX, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none, nullptr, nullptr,
                        nullptr),
              S_OK);
    EXPECT_EQ(l->abouts, 2);
    // Join("ab", 3): rgvarg holds the last argument first.
    VARIANT args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    args[0].vt = VT_I4;
    args[0].lVal = 3;
    args[1].vt = VT_BSTR;
    args[1].bstrVal = SysAllocString(u"ab");
    DISPPARAMS p{args, nullptr, 2, 0};
    com::Variant r;
    // Join takes a = "ab" from rgvarg[1] and n = 3 from rgvarg[0], giving "ab" three times.
    EXPECT_EQ(d->Invoke(10, IID_NULL, 0, DISPATCH_METHOD, &p, &r, nullptr, nullptr), S_OK);
    EXPECT_EQ(com::view(r.bstrVal), u"ababab");
    EXPECT_EQ(com::view(args[1].bstrVal), u"ab"); // the callee does not free what it is given
    VariantClear(&args[1]);

    DISPPARAMS one{args, nullptr, 1, 0};
    // One argument for a two-argument method gives DISP_E_BADPARAMCOUNT.
    EXPECT_EQ(d->Invoke(10, IID_NULL, 0, DISPATCH_METHOD, &one, nullptr, nullptr, nullptr), DISP_E_BADPARAMCOUNT);
    com::Variant ready;
    EXPECT_EQ(d->Invoke(0x60030000, IID_NULL, 0, DISPATCH_METHOD, &none, &ready, nullptr, nullptr), S_OK);
    // IsReady is tagged VT_BOOL, so its result comes back as VT_BOOL.
    EXPECT_EQ(ready.vt, VT_BOOL);
    EXPECT_EQ(ready.boolVal, VARIANT_TRUE);
}

TEST(Dispatch, ArgumentMismatchNamesTheArgument)
{
    auto l = com::make<Label>();
    // rgvarg[0] is the SHORT n, and "x" cannot convert to it, so argErr reports index 0; "y" as
    // the BSTR a would convert.
    com::Variant args[2] = {com::Variant::str(u"x"), com::Variant::str(u"y")}; // (a="y", n="x")
    DISPPARAMS p{args, nullptr, 2, 0};
    UINT argErr = 99;
    EXPECT_EQ(l->Invoke(10, IID_NULL, 0, DISPATCH_METHOD, &p, nullptr, nullptr, &argErr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 0u);
}

TEST(Dispatch, FailingMemberReportsThroughExcepInfo)
{
    auto l = com::make<Label>();
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXCEPINFO e{};
    // With an EXCEPINFO, the member's error arrives as DISP_E_EXCEPTION with the real code in
    // scode. Without one, Invoke returns the code itself, and callMethod does the same.
    EXPECT_EQ(l->Invoke(11, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, &e, nullptr), DISP_E_EXCEPTION);
    EXPECT_EQ(e.scode, E_ACCESSDENIED);
    EXPECT_EQ(l->Invoke(11, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), E_ACCESSDENIED);
    EXPECT_EQ(com::callMethod(l.get(), 11), E_ACCESSDENIED);
}

TEST(Dispatch, ClientHelpers)
{
    auto l = com::make<Label>();
    // Trailing spaces survive the put and get round trip.
    EXPECT_EQ(com::putProperty(l.get(), DISPID_TEXT, com::Variant::str(u"Version 1.0.1   ")), S_OK);
    com::Variant v;
    EXPECT_EQ(com::getProperty(l.get(), DISPID_TEXT, &v), S_OK);
    EXPECT_EQ(com::view(v.bstrVal), u"Version 1.0.1   ");
    com::Variant r;
    // callMethod takes its arguments in call order, a then n, unlike raw rgvarg.
    EXPECT_EQ(com::callMethod(l.get(), 10, {com::Variant::str(u"z"), com::Variant::i2(2)}, &r), S_OK);
    EXPECT_EQ(com::view(r.bstrVal), u"zz");
}
