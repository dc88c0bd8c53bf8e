// A module built only for the tests: one creatable dispatch class, Greeter,
// with a string and a 16-bit property, a Boolean property and a method.
#include <com/com.h>
#include <com/connection.h>
#include <com/container.h>
#include <com/control.h>
#include <com/olecontrol.h>
#include <com/stream.h>
#include <com/typelib.h>

#include <algorithm>
#include <cstring>

#include "testmodule.h"

namespace {

class Greeter : public com::implements<Greeter, com::dispatch<Greeter, IGreeterDisp>> {
public:
    // Hands the caller a newly allocated BSTR copy of name_.
    HRESULT get_Name(BSTR* out)
    {
        *out = com::allocBstr(std::u16string_view(name_));
        return S_OK;
    }
    HRESULT put_Name(BSTR value)
    {
        name_ = com::view(value);
        return S_OK;
    }
    HRESULT get_Count(SHORT* out)
    {
        *out = count_;
        return S_OK;
    }
    HRESULT put_Count(SHORT v)
    {
        count_ = v;
        return S_OK;
    }
    HRESULT get_Loud(VARIANT_BOOL* out)
    {
        *out = loud_;
        return S_OK;
    }
    HRESULT put_Loud(VARIANT_BOOL v)
    {
        // Any nonzero value is stored as VARIANT_TRUE, so the getter only ever returns
        // VARIANT_TRUE or VARIANT_FALSE.
        loud_ = v ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT Greet(BSTR who, LONG times, BSTR* result)
    {
        // A negative count is refused; zero gives an empty string.
        if (times < 0)
            return E_INVALIDARG;
        std::u16string r;
        // For example, with the default name, who "x" and times 2 the result is "Greeter greets
        // x;Greeter greets x;".
        for (LONG i = 0; i < times; ++i)
            r += name_ + u" greets " + std::u16string(com::view(who)) + u";";
        *result = com::allocBstr(std::u16string_view(r));
        return S_OK;
    }
    HRESULT Reset()
    {
        // Only the count is reset; name and Loud keep their values.
        count_ = 0;
        return S_OK;
    }

    static com::DispTable dispatchTable()
    {
        using D = com::disp<Greeter>;
        // These DISPIDs and names must match the IGreeterDisp members that library() describes;
        // Loud names VT_BOOL explicitly.
        static const com::DispEntry table[] = {
            D::property<&Greeter::get_Name, &Greeter::put_Name>(1, u"Name"),
            D::property<&Greeter::get_Count, &Greeter::put_Count>(2, u"Count"),
            D::property<&Greeter::get_Loud, &Greeter::put_Loud>(3, u"Loud", VT_BOOL),
            D::method<&Greeter::Greet>(4, u"Greet"),
            D::method<&Greeter::Reset>(5, u"Reset"),
        };
        return table;
    }

private:
    // Defaults a freshly created object reports before any setter runs.
    std::u16string name_ = u"Greeter";
    SHORT count_ = 7;
    VARIANT_BOOL loud_ = VARIANT_FALSE;
};

// The smallest windowless control, on the com::OleControl mixin: state is
// ForeColor (after a version word); it reads the ambient fore colour when
// created new and fills its rectangle with ForeColor.
class TestControl
    : public com::implements<TestControl, com::dispatch<TestControl, ITestControlDisp>, com::OleControl<TestControl>,
                             IPersistStreamInit, IConnectionPointContainer> {
public:
    // The same number appears as miscStatus in this class's entry in kClasses.
    static constexpr DWORD kMiscStatus = 0x20191;
    // The control's single connection point, for IPropertyNotifySink; FindConnectionPoint hands it
    // out.
    TestControl() : notify_(com::make<com::ConnectionPoint>(IID_IPropertyNotifySink, this))
    {
        setExtent(SIZEL{2143, 450});
    }
    ~TestControl() override { notify_->detach(); }

    HRESULT get_ForeColor(OLE_COLOR* out)
    {
        *out = fore_;
        return S_OK;
    }
    HRESULT put_ForeColor(OLE_COLOR v)
    {
        // The new value is stored before the sinks are notified, so a sink that reads ForeColor
        // back sees it; invalidate then asks for a redraw.
        fore_ = v;
        dirty_ = true;
        com::notifyChanged(*notify_, DISPID_FORECOLOR);
        invalidate();
        return S_OK;
    }
    HRESULT get_Abouts(LONG* out)
    {
        *out = abouts_;
        return S_OK;
    }
    HRESULT AboutBox()
    {
        ++abouts_;
        return S_OK;
    }
    static com::DispTable dispatchTable()
    {
        using D = com::disp<TestControl>;
        static const com::DispEntry table[] = {
            D::property<&TestControl::get_ForeColor, &TestControl::put_ForeColor>(DISPID_FORECOLOR, u"ForeColor"),
            D::property<&TestControl::get_Abouts>(1, u"Abouts"),
            D::method<&TestControl::AboutBox>(DISPID_ABOUTBOX, u"AboutBox"),
        };
        return table;
    }

    // What OleControl asks of the control.
    HRESULT draw(DRAWSURFACE& s, const RECT& b)
    {
        if (!s.bits)
            return E_INVALIDARG; // this one draws pixels only
        // 0x00BBGGRR to 0xFFRRGGBB
        std::uint32_t px = 0xFF000000u | ((fore_ & 0xFF) << 16) | (fore_ & 0xFF00) | ((fore_ >> 16) & 0xFF);
        // Only pixels inside both the control's rectangle and the clip are filled; an empty
        // overlap draws nothing. stride is a row in bytes and each pixel takes 4 bytes.
        for (LONG y = std::max(b.top, s.clip.top); y < std::min(b.bottom, s.clip.bottom); ++y)
            for (LONG x = std::max(b.left, s.clip.left); x < std::min(b.right, s.clip.right); ++x)
                std::memcpy(s.bits + y * s.stride + x * 4, &px, 4);
        return S_OK;
    }
    std::span<const CLSID> propertyPages() const
    {
        // Static storage, so the returned span stays valid after the call.
        static const CLSID pages[] = {CLSID_StockColorPage, CLSID_StockFontPage};
        return pages;
    }

    // IPersistStreamInit
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* p) override
    {
        *p = CLSID_TestControl;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
    // Layout: version 16-bit (1), ForeColor 32-bit.
    HRESULT STDMETHODCALLTYPE Load(IStream* s) override
    {
        std::uint16_t version = 0;
        std::uint32_t fore = 0;
        HRESULT hr;
        // A failed read returns its error with fore_ unchanged; the version is checked only after
        // both reads have succeeded.
        if (FAILED(hr = com::readU16(s, version)) || FAILED(hr = com::readU32(s, fore)))
            return hr;
        if (version != 1)
            return E_FAIL;
        // State changes only once the whole record has been read and accepted.
        fore_ = fore;
        dirty_ = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Save(IStream* s, BOOL clear) override
    {
        HRESULT hr;
        // Writes the same 6-byte layout that Load reads.
        if (FAILED(hr = com::writeU16(s, 1)) || FAILED(hr = com::writeU32(s, fore_)))
            return hr;
        if (clear)
            dirty_ = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* p) override
    {
        // Two bytes of version plus four of colour.
        p->QuadPart = 6;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InitNew() override
    {
        // A new control takes its colour from the container's ambient fore colour instead of using
        // 0.
        fore_ = ambients().foreColor;
        dirty_ = false;
        return S_OK;
    }

    // IConnectionPointContainer
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** pp) override
    {
        *pp = nullptr;
        if (riid != IID_IPropertyNotifySink)
            return CONNECT_E_NOCONNECTION;
        *pp = notify_.copy();
        return S_OK;
    }

private:
    OLE_COLOR fore_ = 0;
    LONG abouts_ = 0;
    bool dirty_ = false;
    com::ComPtr<com::ConnectionPoint> notify_;
};

// getClassObject looks a requested CLSID up in this table; registerServer and unregisterServer
// walk it together with library().
const com::ClassEntry kClasses[] = {
    com::classEntry<Greeter>({.clsid = CLSID_TestGreeter,
                              .progId = "BrevalonTest.Greeter.1",
                              .userTypeName = "Test Greeter",
                              .versionIndependentProgId = "BrevalonTest.Greeter",
                              .typeLib = &LIBID_BrevalonTest,
                              .version = "1.0",
                              .programmable = true}),
    com::classEntry<TestControl>({.clsid = CLSID_TestControl,
                                  .progId = "BrevalonTest.Control.1",
                                  .userTypeName = "Test Control",
                                  .control = true,
                                  .toolboxBitmap = 1,
                                  .typeLib = &LIBID_BrevalonTest,
                                  .version = "1.0",
                                  .miscStatus = 0x20191}),
};

} // namespace

HRESULT DllGetClassObject(REFCLSID c, REFIID i, void** p) { return com::getClassObject(kClasses, c, i, p); }
HRESULT DllCanUnloadNow() { return com::moduleCanUnloadNow(); }

const com::TypeLibDesc& library()
{
    // Built once on the first call and shared by registration and DllGetTypeLibDescription.
    static const com::TypeLibDesc lib = [] {
        com::TypeLibDesc l;
        l.name = "BrevalonTestLib";
        l.libid = LIBID_BrevalonTest;
        l.lcid = 0x0409;
        l.flags = LIBFLAG_FCONTROL;
        l.helpString = "Brevalon test module";
        l.helpFile = "test.hlp";
        l.imports = {"stdole2.tlb"};
        // Member DISPIDs and types here must agree with Greeter::dispatchTable, since one
        // describes the calls the other dispatches.
        l.interfaces.push_back({"IGreeterDisp",
                                IGreeterDisp::iid,
                                TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE,
                                true,
                                "Dispatch interface for Greeter",
                                {{"Name", 1, com::MemberKind::Property, VT_BSTR, "", 0, false, {}, ""},
                                 {"Count", 2, com::MemberKind::Property, VT_I2, "", 0, false, {}, ""},
                                 {"Loud", 3, com::MemberKind::Property, VT_BOOL, "", 0, false, {}, ""},
                                 {"Greet",
                                  4,
                                  com::MemberKind::Method,
                                  VT_BSTR,
                                  "",
                                  0,
                                  false,
                                  {{"who", VT_BSTR, "", PARAMFLAG_FIN}, {"times", VT_I4, "", PARAMFLAG_FIN}},
                                  ""},
                                 {"Reset", 5, com::MemberKind::Method, VT_EMPTY, "", 0, false, {}, ""}}});
        l.interfaces.push_back(
            {"ITestControlDisp",
             ITestControlDisp::iid,
             TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE,
             true,
             "Dispatch interface for Test Control",
             {{"ForeColor",
               DISPID_FORECOLOR,
               com::MemberKind::Property,
               VT_UI4,
               "OLE_COLOR",
               FUNCFLAG_FBINDABLE | FUNCFLAG_FREQUESTEDIT,
               false,
               {},
               ""},
              {"AboutBox", DISPID_ABOUTBOX, com::MemberKind::Method, VT_EMPTY, "", 0, false, {}, ""}}});
        // Each coclass names its dispatch interface as the default one.
        l.coclasses.push_back({"Greeter",
                               CLSID_TestGreeter,
                               TYPEFLAG_FCANCREATE,
                               "Test Greeter",
                               {{"IGreeterDisp", IGreeterDisp::iid, IMPLTYPEFLAG_FDEFAULT}}});
        l.coclasses.push_back({"TestControl",
                               CLSID_TestControl,
                               TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL,
                               "Test Control",
                               {{"ITestControlDisp", ITestControlDisp::iid, IMPLTYPEFLAG_FDEFAULT}}});
        return l;
    }();
    return lib;
}

// Returns the address of the static description, so it stays valid for the module's lifetime.
const com::TypeLibDesc* DllGetTypeLibDescription() { return &library(); }
HRESULT DllRegisterServer() { return com::registerServer(kClasses, library()); }
HRESULT DllUnregisterServer() { return com::unregisterServer(kClasses, library()); }
