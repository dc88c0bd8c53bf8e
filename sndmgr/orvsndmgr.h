#pragma once
// The sound manager: tells whether there is a wave output device and plays
// one MIDI file and one wave file at a time through the media control layer.
// It keeps no state: what plays lives under the process-wide aliases "midi"
// and "sound", so every object of a process acts on the same two devices.

#include "orvsoundmgr.h"

#include "com/dispatch.h"
#include "com/implements.h"

class OrvSndMgr final : public com::implements<OrvSndMgr, com::dispatch<OrvSndMgr, _OrvSndMgr>> {
public:
    HRESULT STDMETHODCALLTYPE IsSoundCard(VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE PlayMidiFile(BSTR MidiFileName, VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE PlayWaveFile(BSTR WaveFileName, VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE StopMidiFile() override;
    HRESULT STDMETHODCALLTYPE StopWaveFile() override;
    HRESULT STDMETHODCALLTYPE StopAll() override;

    static com::DispTable dispatchTable();

private:
    HRESULT playFile(const char* deviceType, const char* alias, BSTR fileName, VARIANT_BOOL* result);
};
