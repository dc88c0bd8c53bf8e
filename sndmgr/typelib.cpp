/*
 * Describes the OrvSoundMgr type library as data: build() assembles one dual, hidden,
 * non-extensible interface with six methods and one creatable coclass whose default interface is
 * that interface, and library() returns it. The result is built on the first call to library() and
 * shared by every later caller.
 */
#include "typelib.h"

#include "orvsoundmgr.h"

namespace orvsnd {
namespace {

// Fills a member of kind Method; `result` becomes the member's type, and a method without `params`
// gets an empty list.
com::MemberDesc method(const char* name, DISPID id, VARTYPE result, std::vector<com::ParamDesc> params = {})
{
    com::MemberDesc m;
    m.name = name;
    m.id = id;
    m.kind = com::MemberKind::Method;
    m.type = result;
    m.params = std::move(params);
    return m;
}

com::TypeLibDesc build()
{
    com::InterfaceDesc dual;
    dual.name = "_OrvSndMgr";
    dual.iid = _OrvSndMgr::iid;
    dual.flags =
        TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
    dual.dispatchOnly = false;
    dual.members = {
        method("IsSoundCard", kDispIsSoundCard, VT_BOOL),
        method("PlayMidiFile", kDispPlayMidiFile, VT_BOOL, {{"MidiFileName", VT_BSTR, {}, PARAMFLAG_FIN}}),
        method("PlayWaveFile", kDispPlayWaveFile, VT_BOOL, {{"WaveFileName", VT_BSTR, {}, PARAMFLAG_FIN}}),
        method("StopMidiFile", kDispStopMidiFile, VT_EMPTY),
        method("StopWaveFile", kDispStopWaveFile, VT_EMPTY),
        method("StopAll", kDispStopAll, VT_EMPTY),
    };

    com::CoclassDesc coclass;
    coclass.name = "OrvSndMgr";
    coclass.clsid = kClsid;
    coclass.flags = TYPEFLAG_FCANCREATE;
    coclass.interfaces = {{"_OrvSndMgr", _OrvSndMgr::iid, IMPLTYPEFLAG_FDEFAULT}};

    com::TypeLibDesc lib;
    lib.name = "OrvSoundMgr";
    lib.libid = kLibId;
    lib.major = kLibMajor;
    lib.minor = kLibMinor;
    lib.lcid = kLibLocale;
    lib.imports = {"stdole2.tlb"};
    lib.interfaces = {std::move(dual)};
    lib.coclasses = {std::move(coclass)};
    return lib;
}

} // namespace

const com::TypeLibDesc& library()
{
    // A function-local static is initialised once, even with concurrent first callers, and the
    // reference stays valid until the program exits.
    static const com::TypeLibDesc lib = build();
    return lib;
}

} // namespace orvsnd
