#pragma once
// The sound manager as a client meets it: the real module registered into a
// registry file of a temporary directory, objects made by program identifier.

#include "orvsoundmgr.h"
#include "testmedia.h"

#include "com/activation.h"
#include "com/ptr.h"

#include <gtest/gtest.h>

#include <string>

class ComponentTest : public ::testing::Test {
protected:
    ComponentTest();
    ~ComponentTest() override;

    com::ComPtr<_OrvSndMgr> createManager();

    // Whether the process has a device open under the alias ("midi", "sound").
    static bool aliasOpen(const char* alias);

    testmedia::TempDir dir;
    support::TempRegistry registry{dir.path()};
    void* module = nullptr;
};

VARIANT_BOOL playWave(_OrvSndMgr* manager, const std::string& file);
VARIANT_BOOL playMidi(_OrvSndMgr* manager, const std::string& file);
