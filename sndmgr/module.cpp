// The module's four entry points: a self-registering automation server with one class.
#include "orvsndmgr.h"

#include "com/server.h"

namespace {

const com::ClassEntry kClasses[] = {
    com::classEntry<OrvSndMgr>({
        .clsid = orvsnd::kClsid,
        .progId = orvsnd::kProgId,
        .userTypeName = "OrvSoundMgr.OrvSndMgr",
        .threadingModel = "Apartment",
        .typeLib = &orvsnd::kLibId,
        .version = "1.0",
        .programmable = true,
    }),
};

} // namespace

HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void **ppv)
{
    return com::getClassObject(kClasses, rclsid, riid, ppv);
}

HRESULT DllCanUnloadNow()
{
    return com::moduleCanUnloadNow();
}

HRESULT DllRegisterServer()
{
    return com::registerServer(kClasses);
}

HRESULT DllUnregisterServer()
{
    return com::unregisterServer(kClasses);
}
