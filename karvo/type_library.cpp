// The type library KarvoLib: its interfaces and classes as callers and
// stored containers see them.
#include "karvo/type_library.h"

#include "karvo/ids.h"

#include <string>

namespace karvo {

namespace {

// Text, ForeColor and BackColor get both flags; Font is only bindable, and the custom properties
// carry no flags.
constexpr DWORD stockFlags = FUNCFLAG_FBINDABLE | FUNCFLAG_FREQUESTEDIT;

com::MemberDesc property(const char* name, DISPID id, VARTYPE type, const char* typeName, DWORD flags)
{
    com::MemberDesc m;
    m.name = name;
    m.id = id;
    m.kind = com::MemberKind::Property;
    m.type = type;
    m.typeName = typeName;
    m.flags = flags;
    return m;
}

// Any name not matched below, not only "AboutBox", yields the AboutBox method description.
com::MemberDesc member(const std::string& name)
{
    if (name == "Text")
        return property("Text", DISPID_TEXT, VT_BSTR, "BSTR", stockFlags);
    if (name == "ForeColor")
        return property("ForeColor", DISPID_FORECOLOR, VT_USERDEFINED, "OLE_COLOR", stockFlags);
    if (name == "BackColor")
        return property("BackColor", DISPID_BACKCOLOR, VT_USERDEFINED, "OLE_COLOR", stockFlags);
    if (name == "Font")
        return property("Font", DISPID_FONT, VT_DISPATCH, "IFontDisp*", FUNCFLAG_FBINDABLE);
    if (name == "ShadowLength")
        return property("ShadowLength", dispidShadowLength, VT_I2, "short", 0);
    if (name == "ShadowDirection")
        return property("ShadowDirection", dispidShadowDirection, VT_I2, "short", 0);
    if (name == "Timer")
        return property("Timer", dispidTimer, VT_BOOL, "VARIANT_BOOL", 0);
    com::MemberDesc about;
    about.name = "AboutBox";
    about.id = DISPID_ABOUTBOX;
    about.kind = com::MemberKind::Method;
    return about;
}

// Members of each dispatch interface in type-library order.
std::vector<std::string> memberOrder(Effect effect)
{
    // Only Shadow lists ShadowLength, ShadowDirection and Timer. Outline has its own order, and
    // the default list serves every other effect.
    switch (effect) {
    case Effect::Shadow:
        return {"Text", "ForeColor", "Font", "BackColor", "ShadowLength", "ShadowDirection", "Timer", "AboutBox"};
    case Effect::Outline: return {"BackColor", "Text", "Font", "ForeColor", "AboutBox"};
    default: return {"Text", "Font", "BackColor", "ForeColor", "AboutBox"};
    }
}

com::TypeLibDesc build()
{
    com::TypeLibDesc lib;
    lib.name = "KarvoLib";
    lib.libid = libraryId;
    lib.major = 1;
    lib.minor = 0;
    lib.lcid = 0x0409;
    lib.flags = LIBFLAG_FCONTROL;
    lib.helpString = "Karvo ActiveX Control module";
    lib.helpFile = "Karvo.hlp";
    lib.imports = {"stdole2.tlb"};
    // Each control adds three entries. The first is a hidden dispatch interface named "_D" plus
    // its class name. The second is a hidden event interface with no members. The third is a
    // creatable control coclass that names both as defaults, with the event interface as the
    // source.
    for (const ControlIds& c : controlIds) {
        const std::string name = c.className;
        com::InterfaceDesc disp;
        disp.name = "_D" + name;
        disp.iid = c.dispatchIid;
        disp.flags = TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE;
        disp.helpString = "Dispatch interface for " + name + " Control";
        for (const std::string& m : memberOrder(c.effect))
            disp.members.push_back(member(m));
        com::InterfaceDesc events;
        events.name = "_D" + name + "Events";
        events.iid = c.eventsIid;
        events.flags = TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE;
        events.helpString = "Event interface for " + name + " Control";
        com::CoclassDesc coclass;
        coclass.name = name;
        coclass.clsid = c.clsid;
        coclass.flags = TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL;
        coclass.helpString = name + " Control";
        coclass.interfaces = {{disp.name, disp.iid, IMPLTYPEFLAG_FDEFAULT},
                              {events.name, events.iid, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};
        // The descriptions are moved only after coclass.interfaces has copied their names and ids.
        lib.interfaces.push_back(std::move(disp));
        lib.interfaces.push_back(std::move(events));
        lib.coclasses.push_back(std::move(coclass));
    }
    return lib;
}

} // namespace

const com::TypeLibDesc& library()
{
    // Built once, on the first call, as a function-local static, whose initialisation the language
    // makes thread-safe; every caller shares the same object.
    static const com::TypeLibDesc lib = build();
    return lib;
}

} // namespace karvo
