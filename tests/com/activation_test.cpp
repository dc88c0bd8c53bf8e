// Through the real path: the test module registered in a temporary registry,
// loaded by class or program identifier, called as a client written from
// the documentation would call it (no helper of ours on the client side).
#include <gtest/gtest.h>

#include <filesystem>

#include <com/activation.h>
#include <com/registry.h>
#include <com/server.h>
#include <com/variant.h>

#include <dlfcn.h>

#include <fstream>

#include "TempRegistry.h"
#include "testmodule.h"

// Defined in c_client.c with C linkage; it returns 0 when every step passes, else the number of
// the step that failed.
extern "C" int brevalon_c_client();

namespace {

// Loads `module` itself, calls the named entry taking no arguments and unloads it again. A missing
// module and a missing entry both give E_FAIL, so a caller cannot tell them apart. RTLD_LOCAL
// keeps the module's symbols out of the global namespace.
HRESULT callEntry(const char* module, const char* name)
{
    void* h = ::dlopen(module, RTLD_NOW | RTLD_LOCAL);
    if (!h)
        return E_FAIL;
    auto fn = reinterpret_cast<HRESULT (*)()>(::dlsym(h, name));
    HRESULT hr = fn ? fn() : E_FAIL;
    ::dlclose(h);
    return hr;
}

// Reloads the registry file on each call and returns every key whose path contains `needle`. An
// empty needle matches every key, which lets a test compare whole trees. The result of load is not
// checked here.
std::vector<std::string> keysMentioning(const std::string& needle)
{
    com::reg::Tree t;
    com::reg::load(t);
    std::vector<std::string> r;
    for (const auto& k : t.allKeys())
        if (k.find(needle) != std::string::npos)
            r.push_back(k);
    return r;
}

// Each test gets a fresh registry file with the test module registered through its own exported
// entry, as an installer would call it. A failed registration ends the test in SetUp.
class Activation : public TempRegistry {
protected:
    void SetUp() override
    {
        TempRegistry::SetUp();
        ASSERT_EQ(callEntry(TEST_MODULE, "DllRegisterServer"), S_OK);
    }
};

} // namespace

TEST_F(Activation, RegistrationWritesTheClassKeys)
{
    com::reg::Tree t;
    ASSERT_EQ(com::reg::load(t), S_OK);
    const std::string key = "CLSID\\" + com::toString(CLSID_TestGreeter);
    EXPECT_EQ(t.string(key), "Test Greeter");
    EXPECT_EQ(t.string(key + "\\InprocServer32"), std::string(TEST_MODULE));
    EXPECT_EQ(t.string(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(t.string(key + "\\ProgID"), "BrevalonTest.Greeter.1");
    EXPECT_EQ(t.string("BrevalonTest.Greeter.1\\CLSID"), com::toString(CLSID_TestGreeter));
    EXPECT_EQ(t.string("BrevalonTest.Greeter\\CurVer"), "BrevalonTest.Greeter.1");
    // Only the keys checked above are expected; the class is not marked insertable.
    EXPECT_FALSE(t.exists(key + "\\Insertable"));
}

TEST_F(Activation, RegisteringTwiceLeavesOneSet)
{
    // The key lists are compared as vectors, so the second registration must leave the same keys
    // in the same order that allKeys gives.
    auto before = keysMentioning("");
    ASSERT_EQ(callEntry(TEST_MODULE, "DllRegisterServer"), S_OK);
    EXPECT_EQ(keysMentioning(""), before);
}

TEST_F(Activation, UnregisteringLeavesNoKeyOfTheModule)
{
    ASSERT_EQ(callEntry(TEST_MODULE, "DllUnregisterServer"), S_OK);
    // After unregistering, no key may mention the class identifier or the ProgID's prefix, and
    // activation then fails as for a class never registered.
    EXPECT_TRUE(keysMentioning(com::toString(CLSID_TestGreeter)).empty());
    EXPECT_TRUE(keysMentioning("BrevalonTest").empty());
    IUnknown* p = nullptr;
    EXPECT_EQ(
        CoCreateInstance(CLSID_TestGreeter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&p)),
        REGDB_E_CLASSNOTREG);
}

TEST_F(Activation, DocumentedClientCreatesAndCalls)
{
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(u"BrevalonTest.Greeter.1", &clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_TestGreeter));
    IDispatch* d = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&d)),
              S_OK);
    ASSERT_NE(d, nullptr);

    OLECHAR name[] = u"Greet";
    LPOLESTR names[] = {name};
    DISPID greet = 0;
    ASSERT_EQ(d->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &greet), S_OK);
    // The test module gives Greet the dispatch identifier 4.
    EXPECT_EQ(greet, 4);

    // Name = "Ann"
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_BSTR;
    arg.bstrVal = SysAllocString(u"Ann");
    DISPID put = DISPID_PROPERTYPUT;
    // Members are in order rgvarg, rgdispidNamedArgs, cArgs, cNamedArgs. A property put passes its
    // one value as the named argument DISPID_PROPERTYPUT.
    DISPPARAMS pp{&arg, &put, 1, 1};
    ASSERT_EQ(d->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &pp, nullptr, nullptr, nullptr), S_OK);
    // The caller owns its arguments, so it frees the BSTR after the call returns.
    VariantClear(&arg);

    // Greet("Bob", 2)
    VARIANT args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    args[0].vt = VT_I2;
    args[0].iVal = 2;
    args[1].vt = VT_BSTR;
    args[1].bstrVal = SysAllocString(u"Bob");
    DISPPARAMS mp{args, nullptr, 2, 0};
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(d->Invoke(greet, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &mp, &result, nullptr, nullptr), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    // The name set above, "Ann", is combined with "Bob", and the count of 2 repeats the phrase
    // twice.
    EXPECT_EQ(std::u16string_view(result.bstrVal, SysStringLen(result.bstrVal)), u"Ann greets Bob;Ann greets Bob;");
    VariantClear(&result);
    // Only args[1] owns memory; the VT_I2 in args[0] needs no clearing.
    VariantClear(&args[1]);

    // Count is 16-bit; the client sends VT_I4.
    VARIANT n;
    VariantInit(&n);
    n.vt = VT_I4;
    n.lVal = 300;
    DISPPARAMS np{&n, &put, 1, 1};
    // Dispatch identifier 2 is the 16-bit count. The VT_I4 value 300 fits in 16 bits, so the put
    // succeeds and the get returns VT_I2 300.
    EXPECT_EQ(d->Invoke(2, IID_NULL, 0, DISPATCH_PROPERTYPUT, &np, nullptr, nullptr, nullptr), S_OK);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(d->Invoke(2, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.vt, VT_I2);
    EXPECT_EQ(result.iVal, 300);

    IUnknown* u1 = nullptr;
    IUnknown* u2 = nullptr;
    IGreeterDisp* g = nullptr;
    ASSERT_EQ(d->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u1)), S_OK);
    ASSERT_EQ(d->QueryInterface(IGreeterDisp::iid, reinterpret_cast<void**>(&g)), S_OK);
    ASSERT_EQ(g->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u2)), S_OK);
    // The identity rule: asking any interface of one object for IID_IUnknown gives the same
    // pointer.
    EXPECT_EQ(u1, u2);
    u1->Release();
    u2->Release();
    g->Release();
    // u1, u2 and g are released first, so this is the last reference and the count drops to 0.
    EXPECT_EQ(d->Release(), 0u);
}

TEST_F(Activation, ModuleUnloadsWhenUnused)
{
    // Unloads any module left over from earlier tests, so the counts below reflect only this test.
    // SetUp's own dlopen is closed again and is not counted.
    CoFreeUnusedLibraries();
    IUnknown* p = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_TestGreeter, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&p)),
              S_OK);
    EXPECT_EQ(com::loadedModuleCount(), 1);
    CoFreeUnusedLibraries();
    EXPECT_EQ(com::loadedModuleCount(), 1); // an object is alive
    p->Release();
    // A server lock keeps it too; the factory alone does not.
    IClassFactory* f = nullptr;
    ASSERT_EQ(CoGetClassObject(CLSID_TestGreeter, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&f)),
              S_OK);
    // A server lock keeps the module loaded even though no object is alive.
    f->LockServer(TRUE);
    CoFreeUnusedLibraries();
    EXPECT_EQ(com::loadedModuleCount(), 1);
    f->LockServer(FALSE);
    f->Release();
    CoFreeUnusedLibraries();
    // With the lock released and the factory freed, nothing holds the module, and it is unloaded.
    EXPECT_EQ(com::loadedModuleCount(), 0);
}

TEST_F(Activation, FactoryRefusesAggregationAndUnknownClasses)
{
    IClassFactory* f = nullptr;
    ASSERT_EQ(CoGetClassObject(CLSID_TestGreeter, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&f)),
              S_OK);
    // p starts at a non-null value, so the check below proves that the failed call reset it to
    // null.
    IUnknown* p = reinterpret_cast<IUnknown*>(0x1);
    // A non-null outer object asks for aggregation, which this factory refuses.
    EXPECT_EQ(f->CreateInstance(reinterpret_cast<IUnknown*>(f), IID_IUnknown, reinterpret_cast<void**>(&p)),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(p, nullptr);
    // The created object does not implement IClassFactory.
    EXPECT_EQ(f->CreateInstance(nullptr, IID_IClassFactory, reinterpret_cast<void**>(&p)), E_NOINTERFACE);
    f->Release();

    // The module serves only its class.
    constexpr CLSID other = com::guid("5A1E0C1D-2B7A-4C1E-9E21-3F0D8B6A4CFF");
    // Points a second class at the same module; the module's class-object entry serves only its
    // own class, so activation fails with CLASS_E_CLASSNOTAVAILABLE.
    com::reg::update([&](com::reg::Tree& t) {
        t.setString("CLSID\\" + com::toString(other) + "\\InprocServer32", "", TEST_MODULE);
        return S_OK;
    });
    EXPECT_EQ(CoCreateInstance(other, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&p)),
              CLASS_E_CLASSNOTAVAILABLE);
}

TEST_F(Activation, FailuresGiveTheirHresult)
{
    IUnknown* p = nullptr;
    constexpr CLSID missing = com::guid("5A1E0C1D-2B7A-4C1E-9E21-3F0D8B6A4C10");
    constexpr CLSID noFile = com::guid("5A1E0C1D-2B7A-4C1E-9E21-3F0D8B6A4C11");
    constexpr CLSID noEntry = com::guid("5A1E0C1D-2B7A-4C1E-9E21-3F0D8B6A4C12");
    constexpr CLSID notLib = com::guid("5A1E0C1D-2B7A-4C1E-9E21-3F0D8B6A4C13");
    constexpr CLSID noServer = com::guid("5A1E0C1D-2B7A-4C1E-9E21-3F0D8B6A4C14");
    constexpr CLSID relative = com::guid("5A1E0C1D-2B7A-4C1E-9E21-3F0D8B6A4C15");
    constexpr CLSID bareName = com::guid("5A1E0C1D-2B7A-4C1E-9E21-3F0D8B6A4C16");
    // A relative path names whatever the working directory or the library
    // search path holds: refused, even when it would find the real module.
    const std::filesystem::path module(TEST_MODULE);
    const std::filesystem::path oldDir = std::filesystem::current_path();
    // Moving into the module's directory means "./name" would find the real module if it were
    // loaded. A CO_E_BAD_PATH result therefore comes from the path rule and not from a missing
    // file.
    std::filesystem::current_path(module.parent_path());
    ASSERT_EQ(com::reg::update([&](com::reg::Tree& t) {
                  t.setString("CLSID\\" + com::toString(noFile) + "\\InprocServer32", "", dir() + "/absent.so");
                  t.setString("CLSID\\" + com::toString(noEntry) + "\\InprocServer32", "", NOENTRY_MODULE);
                  // The registry file exists but is not a library, which gives the bad-format code
                  // rather than not-found.
                  t.setString("CLSID\\" + com::toString(notLib) + "\\InprocServer32", "", registryFile());
                  // A class key without an InprocServer32 subkey fails like a class that is not
                  // registered at all.
                  t.setString("CLSID\\" + com::toString(noServer), "", "no InprocServer32");
                  t.setString("CLSID\\" + com::toString(relative) + "\\InprocServer32", "",
                              "./" + module.filename().string());
                  // A bare file name would be resolved through the library search path.
                  t.setString("CLSID\\" + com::toString(bareName) + "\\InprocServer32", "", module.filename().string());
                  return S_OK;
              }),
              S_OK);
    // Every attempt writes into the shared p, and each failure must leave it null, as checked
    // after the loop.
    auto create = [&](REFCLSID c) {
        return CoCreateInstance(c, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&p));
    };
    EXPECT_EQ(create(missing), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(create(noServer), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(create(noFile), ERROR_MOD_NOT_FOUND_HR);
    EXPECT_EQ(create(noEntry), ERROR_PROC_NOT_FOUND_HR);
    EXPECT_EQ(create(notLib), ERROR_BAD_EXE_FORMAT_HR);
    EXPECT_EQ(create(relative), CO_E_BAD_PATH);
    EXPECT_EQ(create(bareName), CO_E_BAD_PATH);
    std::filesystem::current_path(oldDir);
    EXPECT_EQ(p, nullptr);
    CLSID c;
    // An unknown ProgID is a bad class string, not an unregistered class.
    EXPECT_EQ(CLSIDFromProgID(u"No.Such.Class", &c), CO_E_CLASSSTRING);
}

TEST_F(Activation, MalformedRegistryIsAnError)
{
    {
        // Overwrites the registry with text that cannot be parsed. Activation then reports invalid
        // data instead of treating the class as unregistered.
        std::ofstream out(registryFile());
        out << "not a registry\n";
    }
    IUnknown* p = nullptr;
    EXPECT_EQ(
        CoCreateInstance(CLSID_TestGreeter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&p)),
        ERROR_INVALID_DATA_HR);
}

TEST_F(Activation, ProgIdsBothWays)
{
    CLSID c;
    // The version-independent ProgID resolves through its CurVer entry to the versioned one.
    ASSERT_EQ(CLSIDFromProgID(u"BrevalonTest.Greeter", &c), S_OK); // version-independent
    EXPECT_EQ(c, CLSID_TestGreeter);
    LPOLESTR progId = nullptr;
    ASSERT_EQ(ProgIDFromCLSID(CLSID_TestGreeter, &progId), S_OK);
    EXPECT_EQ(std::u16string(progId), u"BrevalonTest.Greeter.1");
    // ProgIDFromCLSID allocates the string with the task allocator, so the caller frees it with
    // CoTaskMemFree.
    CoTaskMemFree(progId);
    // The library's own helpers must agree with the documented functions.
    EXPECT_EQ(com::progIdOf(CLSID_TestGreeter), "BrevalonTest.Greeter.1");
    com::ComPtr<IDispatch> d;
    EXPECT_EQ(com::createInstance("BrevalonTest.Greeter.1", d), S_OK);
    EXPECT_TRUE(d);
}

TEST_F(Activation, StandardFontNeedsNoRegistry)
{
    IClassFactory* f = nullptr;
    // This class is served without any registry entry: the fresh registry holds only the test
    // module's keys.
    ASSERT_EQ(CoGetClassObject(com::guid("0BE35203-8F91-11CE-9DE3-00AA004BB851"), CLSCTX_INPROC_SERVER, nullptr,
                               IID_IClassFactory, reinterpret_cast<void**>(&f)),
              S_OK);
    IDispatch* d = nullptr;
    ASSERT_EQ(f->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&d)), S_OK);
    EXPECT_EQ(d->Release(), 0u);
    f->Release();
}

// Runs the client in c_client.c against the module that SetUp registered.
TEST_F(Activation, ClientInCFromTheDocumentation) { EXPECT_EQ(brevalon_c_client(), 0); }
