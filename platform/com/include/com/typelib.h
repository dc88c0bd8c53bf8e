// Type library descriptions: plain data a module gives of its library, its
// interfaces (members in order with DISPID, kind, type, attributes,
// parameters) and its classes. Registering writes the TypeLib and Interface
// keys as RegisterTypeLib does; a client loads the description of a
// registered library back with loadRegTypeLib (the module is loaded and asked
// through its exported DllGetTypeLibDescription, the stand-in for the type
// library resource of a Windows module).
//
// A module with a library:
//   const com::TypeLibDesc& library();       // its description, built once
//   const com::TypeLibDesc* DllGetTypeLibDescription() { return &library(); }
//   HRESULT DllRegisterServer() { return com::registerServer(kClasses, library()); }
//   HRESULT DllUnregisterServer() { return com::unregisterServer(kClasses, library()); }
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "com/server.h"
#include "com/types.h"

constexpr WORD LIBFLAG_FRESTRICTED = 0x1;
constexpr WORD LIBFLAG_FCONTROL = 0x2;
constexpr WORD LIBFLAG_FHIDDEN = 0x4;
constexpr WORD LIBFLAG_FHASDISKIMAGE = 0x8;
constexpr DWORD TYPEFLAG_FAPPOBJECT = 0x1;
constexpr DWORD TYPEFLAG_FCANCREATE = 0x2;
constexpr DWORD TYPEFLAG_FHIDDEN = 0x10;
constexpr DWORD TYPEFLAG_FCONTROL = 0x20;
constexpr DWORD TYPEFLAG_FDUAL = 0x40;
constexpr DWORD TYPEFLAG_FNONEXTENSIBLE = 0x80;
constexpr DWORD TYPEFLAG_FOLEAUTOMATION = 0x100;
constexpr DWORD TYPEFLAG_FDISPATCHABLE = 0x1000;
constexpr DWORD FUNCFLAG_FRESTRICTED = 0x1;
constexpr DWORD FUNCFLAG_FSOURCE = 0x2;
constexpr DWORD FUNCFLAG_FBINDABLE = 0x4;
constexpr DWORD FUNCFLAG_FREQUESTEDIT = 0x8;
constexpr DWORD FUNCFLAG_FDISPLAYBIND = 0x10;
constexpr DWORD FUNCFLAG_FDEFAULTBIND = 0x20;
constexpr DWORD FUNCFLAG_FHIDDEN = 0x40;
constexpr DWORD IMPLTYPEFLAG_FDEFAULT = 0x1;
constexpr DWORD IMPLTYPEFLAG_FSOURCE = 0x2;
constexpr WORD PARAMFLAG_FIN = 0x1;
constexpr WORD PARAMFLAG_FOUT = 0x2;
constexpr WORD PARAMFLAG_FRETVAL = 0x8;

namespace com {

struct ParamDesc {
    std::string name;
    VARTYPE type = VT_EMPTY;
    std::string typeName; // for VT_USERDEFINED/VT_DISPATCH: "OLE_COLOR", "IFontDisp"; may be empty
    WORD flags = PARAMFLAG_FIN;
};

enum class MemberKind : std::uint8_t { Property, Method };

struct MemberDesc {
    std::string name;
    DISPID id = 0;
    MemberKind kind = MemberKind::Method;
    VARTYPE type = VT_EMPTY; // property type, or method result (VT_EMPTY: none)
    std::string typeName;    // "OLE_COLOR", "IFontDisp*", ...
    DWORD flags = 0;         // FUNCFLAG_*
    bool readOnly = false;
    std::vector<ParamDesc> params;
    std::string helpString;
};

struct InterfaceDesc {
    std::string name;
    IID iid{};
    DWORD flags = 0;          // TYPEFLAG_*
    bool dispatchOnly = true; // a dispinterface; false for a dual or vtable interface
    std::string helpString;
    std::vector<MemberDesc> members;
};

struct CoclassInterface {
    std::string name;
    IID iid{};
    DWORD flags = 0; // IMPLTYPEFLAG_*
};

struct CoclassDesc {
    std::string name;
    CLSID clsid{};
    DWORD flags = TYPEFLAG_FCANCREATE;
    std::string helpString;
    std::vector<CoclassInterface> interfaces;
};

struct TypeLibDesc {
    std::string name;
    GUID libid{};
    WORD major = 1;
    WORD minor = 0;
    LCID lcid = 0;
    WORD flags = 0; // LIBFLAG_*
    std::string helpString;
    std::string helpFile;
    std::vector<std::string> imports; // e.g. "stdole2.tlb"
    std::vector<InterfaceDesc> interfaces;
    std::vector<CoclassDesc> coclasses;

    const InterfaceDesc* findInterface(const IID& iid) const;
    const CoclassDesc* findCoclass(const CLSID& clsid) const;
};

// Writes TypeLib\{libid}\<major.minor>\{<lcid hex>\win64, FLAGS, HELPDIR}
// and Interface\{iid} for every interface, in one registry update.
HRESULT registerTypeLib(const TypeLibDesc& lib, std::string_view modulePath);
// Removes the version key of the library (the library key too when no
// version remains) and the Interface keys that name this library.
HRESULT unregisterTypeLib(const GUID& libid, WORD major, WORD minor, LCID lcid);
// Loads the description of a registered library (TYPE_E_LIBNOTREGISTERED,
// TYPE_E_CANTLOADLIBRARY on failure). The locale falls back to 0.
HRESULT loadRegTypeLib(const GUID& libid, WORD major, WORD minor, LCID lcid, TypeLibDesc& out);
// An ODL-like text of the description (for tools and tests).
std::string describe(const TypeLibDesc& lib);

// Self-registration with a library: the library first (SELFREG_E_TYPELIB
// when it fails, classes untouched), then the classes (SELFREG_E_CLASS).
HRESULT registerServerAt(std::span<const ClassEntry> classes, const TypeLibDesc& lib, std::string_view modulePath);
HRESULT unregisterServerWith(std::span<const ClassEntry> classes, const TypeLibDesc& lib);
COM_HIDDEN inline HRESULT registerServer(std::span<const ClassEntry> classes, const TypeLibDesc& lib)
{
    return registerServerAt(classes, lib, modulePath());
}
COM_HIDDEN inline HRESULT unregisterServer(std::span<const ClassEntry> classes, const TypeLibDesc& lib)
{
    return unregisterServerWith(classes, lib);
}

} // namespace com

// Exported by a module that carries a type library.
extern "C" __attribute__((visibility("default"))) const com::TypeLibDesc* DllGetTypeLibDescription();
using PFN_DllGetTypeLibDescription = const com::TypeLibDesc* (*)();
