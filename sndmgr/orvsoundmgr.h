#pragma once
// The type library OrvSoundMgr as C++: identifiers, dispatch identifiers and
// the dual interface _OrvSndMgr, for clients that bind to the vtable.

#include "com/unknown.h"

namespace orvsnd {

inline constexpr GUID kLibId = com::guid("1381B3CA-9C1F-11D3-AFA7-00C04F68CDD2");
inline constexpr CLSID kClsid = com::guid("1381B3CC-9C1F-11D3-AFA7-00C04F68CDD2");
inline constexpr const char* kProgId = "OrvSoundMgr.OrvSndMgr";
inline constexpr WORD kLibMajor = 1;
inline constexpr WORD kLibMinor = 0;
inline constexpr LCID kLibLocale = 0x0409;

inline constexpr DISPID kDispIsSoundCard = 0x60030000;
inline constexpr DISPID kDispPlayMidiFile = 0x60030001;
inline constexpr DISPID kDispPlayWaveFile = 0x60030002;
inline constexpr DISPID kDispStopMidiFile = 0x60030003;
inline constexpr DISPID kDispStopWaveFile = 0x60030004;
inline constexpr DISPID kDispStopAll = 0x60030005;

} // namespace orvsnd

// Dual: the six methods follow the seven of IDispatch in the vtable.
struct _OrvSndMgr : IDispatch {
    static constexpr IID iid = com::guid("1381B3CB-9C1F-11D3-AFA7-00C04F68CDD2");
    using Base = IDispatch;
    virtual HRESULT STDMETHODCALLTYPE IsSoundCard(VARIANT_BOOL* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE PlayMidiFile(BSTR MidiFileName, VARIANT_BOOL* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE PlayWaveFile(BSTR WaveFileName, VARIANT_BOOL* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE StopMidiFile() = 0;
    virtual HRESULT STDMETHODCALLTYPE StopWaveFile() = 0;
    virtual HRESULT STDMETHODCALLTYPE StopAll() = 0;

protected:
    ~_OrvSndMgr() = default;
};
