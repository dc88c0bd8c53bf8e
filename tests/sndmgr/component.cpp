/*
 * Loads the sound-manager module for each test and registers it through its own DllRegisterServer.
 * On teardown it closes every device alias the tests use, then unloads the module, so sound
 * started in one test cannot reach the next. createManager makes objects by program identifier,
 * and aliasOpen asks the process's device table about an alias with a status command. playWave and
 * playMidi share one helper that checks the call succeeded and returns whatever result the manager
 * wrote.
 */
#include "component.h"

#include "com/bstr.h"
#include "com/server.h"
#include "mci/errors.h"
#include "mci/winmm.h"

#include <dlfcn.h>

#include <cstdlib>

ComponentTest::ComponentTest()
{
    module = dlopen(ORVSNDMGR_MODULE, RTLD_NOW | RTLD_LOCAL);
    // A failed load or registration is recorded but does not throw, so the test body still runs
    // and its own expectations report what follows from it.
    if (!module)
        ADD_FAILURE() << dlerror();
    else if (auto reg = reinterpret_cast<PFN_DllRegisterServer>(dlsym(module, "DllRegisterServer")))
        EXPECT_EQ(reg(), S_OK);
    else
        ADD_FAILURE() << "no DllRegisterServer";
}

ComponentTest::~ComponentTest()
{
    // Sound outlives the objects that started it; end it between tests.
    for (const char* alias : {"midi", "sound", "keep"})
        mciSendStringA((std::string("close ") + alias).c_str(), nullptr, 0, nullptr);
    if (module)
        dlclose(module);
}

com::ComPtr<_OrvSndMgr> ComponentTest::createManager()
{
    com::ComPtr<_OrvSndMgr> manager;
    EXPECT_EQ(com::createInstance(orvsnd::kProgId, manager), S_OK);
    return manager;
}

bool ComponentTest::aliasOpen(const char* alias)
{
    char mode[32];
    const std::string command = std::string("status ") + alias + " mode";
    // Only an unknown-alias error counts as closed; any other answer, even another error, counts
    // as open. The reply text in mode is never read.
    return mciSendStringA(command.c_str(), mode, sizeof mode, nullptr) != mci::kInvalidDeviceName;
}

namespace {

VARIANT_BOOL play(_OrvSndMgr* manager, bool wave, const std::string& file)
{
    com::Bstr name(com::fromUtf8(file));
    VARIANT_BOOL result = 1; // neither True nor False: the call must set it
    const HRESULT hr = wave ? manager->PlayWaveFile(name.get(), &result) : manager->PlayMidiFile(name.get(), &result);
    EXPECT_EQ(hr, S_OK);
    return result;
}

} // namespace

VARIANT_BOOL playWave(_OrvSndMgr* manager, const std::string& file) { return play(manager, true, file); }

VARIANT_BOOL playMidi(_OrvSndMgr* manager, const std::string& file) { return play(manager, false, file); }
