#include "mci/winmm.h"

#include "mci/errors.h"
#include "mci/mediacontrol.h"
#include "mci/sdlbackend.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// The process's media devices. The library is linked so that it is never
// unloaded (-z nodelete): unloading a module that used it must not close
// devices another module opened. The table is closed at process exit.
struct ProcessDevices {
    std::mutex mutex;
    mci::SdlBackend backend;
    mci::MediaControl control{backend};
};

ProcessDevices& processDevices()
{
    static ProcessDevices devices;
    return devices;
}

} // namespace

extern "C" std::uint32_t mciSendStringA(const char* command, char* returnString, unsigned returnLength,
                                        void* /*callbackWindow*/)
{
    if (returnString && returnLength > 0)
        returnString[0] = '\0';
    if (!command)
        return mci::kMissingCommandString;
    ProcessDevices& devices = processDevices();
    std::string answer;
    mci::Error error;
    {
        std::lock_guard lock(devices.mutex);
        error = devices.control.send(command, &answer);
    }
    if (error != mci::kOk || answer.empty() || !returnString)
        return error;
    if (answer.size() >= returnLength)
        return mci::kParamOverflow;
    std::memcpy(returnString, answer.c_str(), answer.size() + 1);
    return mci::kOk;
}

extern "C" unsigned waveOutGetNumDevs(void)
{
    ProcessDevices& devices = processDevices();
    std::lock_guard lock(devices.mutex);
    return devices.control.outputDeviceCount();
}

extern "C" int mciGetErrorStringA(std::uint32_t error, char* text, unsigned length)
{
    const char* message = mci::errorText(error);
    if (text && length > 0) {
        std::size_t n = std::min<std::size_t>(std::strlen(message), length - 1);
        std::memcpy(text, message, n);
        text[n] = '\0';
    }
    return *message != '\0';
}
