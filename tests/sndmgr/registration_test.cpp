// Self-registration and the module's life, through its exported entry points.
#include "component.h"

#include "com/bstr.h"
#include "com/registry.h"
#include "com/server.h"

#include <dlfcn.h>

#include <filesystem>

namespace {

std::string guidText(const GUID &guid)
{
    char16_t text[40];
    StringFromGUID2(guid, text, 40);
    return com::toUtf8(std::u16string_view(text));
}

template <class F>
F entryPoint(void *module, const char *name)
{
    return reinterpret_cast<F>(dlsym(module, name));
}

using Registration = ComponentTest;

TEST_F(Registration, RegistersTheClassAsAnApartmentThreadedAutomationServer)
{
    com::reg::Tree tree;
    ASSERT_EQ(com::reg::load(tree), S_OK);
    const std::string clsid = "CLSID\\" + guidText(orvsnd::kClsid);
    EXPECT_EQ(tree.string(clsid + "\\InprocServer32"),
              std::filesystem::canonical(ORVSNDMGR_MODULE).string());
    EXPECT_EQ(tree.string(clsid + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(tree.string(clsid + "\\ProgID"), "OrvSoundMgr.OrvSndMgr");
    EXPECT_EQ(tree.string(clsid + "\\TypeLib"), guidText(orvsnd::kLibId));
    EXPECT_TRUE(tree.exists(clsid + "\\Programmable"));
    EXPECT_EQ(tree.string("OrvSoundMgr.OrvSndMgr\\CLSID"), guidText(orvsnd::kClsid));
}

TEST_F(Registration, UnregisteringRemovesTheClassAndRegisteringAgainRestoresIt)
{
    auto unreg = entryPoint<PFN_DllUnregisterServer>(module, "DllUnregisterServer");
    auto reg = entryPoint<PFN_DllRegisterServer>(module, "DllRegisterServer");
    ASSERT_TRUE(unreg && reg);
    ASSERT_EQ(unreg(), S_OK);
    com::ComPtr<_OrvSndMgr> manager;
    EXPECT_TRUE(FAILED(com::createInstance(orvsnd::kProgId, manager)));

    ASSERT_EQ(reg(), S_OK);
    ASSERT_EQ(reg(), S_OK);
    EXPECT_EQ(com::createInstance(orvsnd::kProgId, manager), S_OK);
}

TEST_F(Registration, TheModuleCanUnloadOnlyWhenNoObjectLives)
{
    auto canUnload = entryPoint<PFN_DllCanUnloadNow>(module, "DllCanUnloadNow");
    ASSERT_TRUE(canUnload);
    auto manager = createManager();
    EXPECT_EQ(canUnload(), S_FALSE);
    manager.reset();
    EXPECT_EQ(canUnload(), S_OK);
}

TEST_F(Registration, TheFactoryServesOnlyItsClass)
{
    auto getClassObject = entryPoint<PFN_DllGetClassObject>(module, "DllGetClassObject");
    ASSERT_TRUE(getClassObject);
    void *factory = reinterpret_cast<void *>(1);
    EXPECT_EQ(getClassObject(_OrvSndMgr::iid, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory, nullptr);

    com::ComPtr<IClassFactory> real;
    ASSERT_EQ(getClassObject(orvsnd::kClsid, IID_IClassFactory, real.put_void()), S_OK);
    com::ComPtr<IUnknown> outer;
    ASSERT_EQ(real->CreateInstance(nullptr, IID_IUnknown, outer.put_void()), S_OK);
    void *aggregated = nullptr;
    EXPECT_EQ(real->CreateInstance(outer.get(), IID_IUnknown, &aggregated), CLASS_E_NOAGGREGATION);
}

} // namespace
