#include "orvsndmgr.h"

#include "com/bstr.h"
#include "mci/winmm.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// Every command goes out with an answer buffer of 128 characters filled with
// blanks; what comes back in it is never read.
std::uint32_t sendCommand(const std::string& command)
{
    char answer[129];
    std::memset(answer, ' ', 128);
    answer[128] = '\0';
    return mciSendStringA(command.c_str(), answer, 128, nullptr);
}

// A name with a NUL in it would reach the file system cut short at the NUL
// and could name some other file; no file is called that, so it is no file.
bool isOrdinaryFile(const std::string& name)
{
    // A blank anywhere would split the name in the command (a trailing one
    // would even open another file): such a name never plays.
    if (name.empty() || name.find_first_of(std::string_view(" \0", 2)) != std::string::npos)
        return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(name, ec);
}

} // namespace

HRESULT OrvSndMgr::IsSoundCard(VARIANT_BOOL* result)
{
    if (!result)
        return E_POINTER;
    *result = waveOutGetNumDevs() > 0 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT OrvSndMgr::PlayMidiFile(BSTR MidiFileName, VARIANT_BOOL* result)
{
    if (!result)
        return E_POINTER;
    *result = VARIANT_FALSE;
    // Through the interface, as a caller would: its failure ends this call.
    if (HRESULT hr = static_cast<_OrvSndMgr*>(this)->StopMidiFile(); FAILED(hr))
        return hr;
    return playFile("sequencer", "midi", MidiFileName, result);
}

HRESULT OrvSndMgr::PlayWaveFile(BSTR WaveFileName, VARIANT_BOOL* result)
{
    if (!result)
        return E_POINTER;
    *result = VARIANT_FALSE;
    if (HRESULT hr = static_cast<_OrvSndMgr*>(this)->StopWaveFile(); FAILED(hr))
        return hr;
    return playFile("waveaudio", "sound", WaveFileName, result);
}

// The name goes into the command as it is, without quotes: a name with a
// blank in it does not open.
HRESULT OrvSndMgr::playFile(const char* deviceType, const char* alias, BSTR fileName, VARIANT_BOOL* result)
{
    const std::string name = com::toUtf8(com::view(fileName));
    if (!isOrdinaryFile(name))
        return S_OK;
    if (sendCommand(std::string("open ") + deviceType + "!" + name + " alias " + alias) != 0)
        return S_OK;
    sendCommand(std::string("play ") + alias);
    *result = VARIANT_TRUE;
    return S_OK;
}

// Stopping or closing what is not open fails harmlessly: results are not checked.
HRESULT OrvSndMgr::StopMidiFile()
{
    sendCommand("stop midi");
    sendCommand("close midi");
    return S_OK;
}

HRESULT OrvSndMgr::StopWaveFile()
{
    sendCommand("stop sound");
    sendCommand("close sound");
    return S_OK;
}

HRESULT OrvSndMgr::StopAll()
{
    sendCommand("stop sound");
    sendCommand("stop midi");
    sendCommand("close sound");
    sendCommand("close midi");
    return S_OK;
}

com::DispTable OrvSndMgr::dispatchTable()
{
    using D = com::disp<OrvSndMgr>;
    // IsSoundCard is a read-only property in the table: that answers a
    // property get as well as a method call, as callers use it both ways.
    static const com::DispEntry table[] = {
        D::property<&OrvSndMgr::IsSoundCard>(orvsnd::kDispIsSoundCard, u"IsSoundCard", VT_BOOL),
        D::method<&OrvSndMgr::PlayMidiFile>(orvsnd::kDispPlayMidiFile, u"PlayMidiFile", VT_BOOL),
        D::method<&OrvSndMgr::PlayWaveFile>(orvsnd::kDispPlayWaveFile, u"PlayWaveFile", VT_BOOL),
        D::method<&OrvSndMgr::StopMidiFile>(orvsnd::kDispStopMidiFile, u"StopMidiFile"),
        D::method<&OrvSndMgr::StopWaveFile>(orvsnd::kDispStopWaveFile, u"StopWaveFile"),
        D::method<&OrvSndMgr::StopAll>(orvsnd::kDispStopAll, u"StopAll"),
    };
    return table;
}
