/*
 * Loads the test module with dlopen, calls its self-registration entry points and checks the
 * registry tree they leave, read back through com::reg. It then reads the type library back with
 * loadRegTypeLib and describe. Each test starts from the TempRegistry fixture, and each
 * registration call comes before the loads that read its keys. The last test overwrites the
 * registry file before either entry point runs.
 */
#include <gtest/gtest.h>

#include <com/registry.h>
#include <com/typelib.h>

#include <dlfcn.h>

#include "TempRegistry.h"
#include "testmodule.h"

namespace {

// Returns E_FAIL when the module won't load or lacks the named export, so a missing entry point
// fails the caller's assertion instead of crashing.
HRESULT callEntry(const char* name)
{
    void* h = ::dlopen(TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (!h)
        return E_FAIL;
    auto fn = reinterpret_cast<HRESULT (*)()>(::dlsym(h, name));
    HRESULT hr = fn ? fn() : E_FAIL;
    ::dlclose(h);
    return hr;
}

class TypeLib : public TempRegistry {};

} // namespace

TEST_F(TypeLib, RegisteringWritesTypeLibAndInterfaceKeys)
{
    ASSERT_EQ(callEntry("DllRegisterServer"), S_OK);
    com::reg::Tree t;
    ASSERT_EQ(com::reg::load(t), S_OK);
    // Library keys sit under the LIBID and the version text 1.0; the 409 subkey holds the module
    // path under win64, and FLAGS is stored as text.
    const std::string lib = "TypeLib\\" + com::toString(LIBID_BrevalonTest) + "\\1.0";
    EXPECT_EQ(t.string(lib), "Brevalon test module");
    EXPECT_EQ(t.string(lib + "\\409\\win64"), std::string(TEST_MODULE));
    EXPECT_EQ(t.string(lib + "\\FLAGS"), "2");
    const std::string itf = "Interface\\" + com::toString(ITestControlDisp::iid);
    EXPECT_EQ(t.string(itf), "ITestControlDisp");
    EXPECT_EQ(t.string(itf + "\\ProxyStubClsid32"), "{00020420-0000-0000-C000-000000000046}");
    EXPECT_EQ(t.string(itf + "\\TypeLib"), com::toString(LIBID_BrevalonTest));
    EXPECT_EQ(t.string(itf + "\\TypeLib", "Version"), "1.0");
    EXPECT_EQ(t.string("CLSID\\" + com::toString(CLSID_TestControl) + "\\TypeLib"), com::toString(LIBID_BrevalonTest));
}

TEST_F(TypeLib, RegisteringTwiceAndUnregistering)
{
    ASSERT_EQ(callEntry("DllRegisterServer"), S_OK);
    com::reg::Tree once;
    com::reg::load(once);
    ASSERT_EQ(callEntry("DllRegisterServer"), S_OK);
    com::reg::Tree twice;
    com::reg::load(twice);
    // The serialized trees must match exactly, so a second registration neither duplicates nor
    // alters any key.
    EXPECT_EQ(com::reg::serialize(once), com::reg::serialize(twice));
    ASSERT_EQ(callEntry("DllUnregisterServer"), S_OK);
    com::reg::Tree none;
    com::reg::load(none);
    // Unregistering must remove every key the registration wrote; on failure the leftover tree is
    // printed.
    EXPECT_EQ(none.allKeys(), std::vector<std::string>{}) << com::reg::serialize(none);
}

TEST_F(TypeLib, ClientLoadsTheDescriptionBack)
{
    ASSERT_EQ(callEntry("DllRegisterServer"), S_OK);
    com::TypeLibDesc lib;
    // Asks for version 1.0 under locale 0x0409, the locale whose 409 subkey DllRegisterServer
    // wrote.
    ASSERT_EQ(com::loadRegTypeLib(LIBID_BrevalonTest, 1, 0, 0x0409, lib), S_OK);
    EXPECT_EQ(lib.name, "BrevalonTestLib");
    EXPECT_EQ(lib.helpFile, "test.hlp");
    const com::InterfaceDesc* i = lib.findInterface(ITestControlDisp::iid);
    ASSERT_NE(i, nullptr);
    ASSERT_EQ(i->members.size(), 2u);
    EXPECT_EQ(i->members[0].name, "ForeColor");
    EXPECT_EQ(i->members[0].id, DISPID_FORECOLOR);
    EXPECT_EQ(i->members[0].flags, FUNCFLAG_FBINDABLE | FUNCFLAG_FREQUESTEDIT);
    EXPECT_EQ(i->members[1].id, DISPID_ABOUTBOX);
    const com::CoclassDesc* c = lib.findCoclass(CLSID_TestControl);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->flags & TYPEFLAG_FCONTROL);
    // describe renders the library as text, and the checks look for the library header, a bindable
    // property and a method with its parameter names.
    std::string text = com::describe(lib);
    EXPECT_NE(text.find("library BrevalonTestLib {"), std::string::npos) << text;
    EXPECT_NE(text.find("[id(-513), bindable, requestedit] property OLE_COLOR ForeColor;"), std::string::npos) << text;
    EXPECT_NE(text.find("BSTR Greet(BSTR who, long times);"), std::string::npos) << text;
    // Another locale falls back to the registered one.
    EXPECT_EQ(com::loadRegTypeLib(LIBID_BrevalonTest, 1, 0, 0, lib), S_OK);
}

TEST_F(TypeLib, UnregisteredLibraryIsReported)
{
    com::TypeLibDesc lib;
    EXPECT_EQ(com::loadRegTypeLib(LIBID_BrevalonTest, 1, 0, 0, lib), TYPE_E_LIBNOTREGISTERED);
    ASSERT_EQ(com::reg::update([&](com::reg::Tree& t) {
                  // Registers only a win64 path for locale 0, pointing at NOENTRY_MODULE, so the
                  // library is now found in the registry but its module can't be loaded.
                  t.setString("TypeLib\\" + com::toString(LIBID_BrevalonTest) + "\\1.0\\0\\win64", "", NOENTRY_MODULE);
                  return S_OK;
              }),
              S_OK);
    EXPECT_EQ(com::loadRegTypeLib(LIBID_BrevalonTest, 1, 0, 0, lib), TYPE_E_CANTLOADLIBRARY);
}

TEST_F(TypeLib, MalformedRegistryFailsTypeLibStepFirst)
{
    {
        // Overwrites the registry file with a header and one line that isn't a valid entry; both
        // entry points must then fail with the type library error rather than another step's.
        std::FILE* f = std::fopen(registryFile().c_str(), "w");
        std::fputs("REGEDIT4\nbroken\n", f);
        std::fclose(f);
    }
    EXPECT_EQ(callEntry("DllRegisterServer"), SELFREG_E_TYPELIB);
    EXPECT_EQ(callEntry("DllUnregisterServer"), SELFREG_E_TYPELIB);
}
