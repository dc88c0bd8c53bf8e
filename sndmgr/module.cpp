// The module's four entry points: a self-registering automation server with one class.
#include "orvsndmgr.h"
#include "typelib.h"

#include "com/server.h"
#include "com/typelib.h"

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

HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    return com::getClassObject(kClasses, rclsid, riid, ppv);
}

HRESULT DllCanUnloadNow() { return com::moduleCanUnloadNow(); }

// The library is registered first, then the class.
HRESULT DllRegisterServer() { return com::registerServer(kClasses, orvsnd::library()); }

HRESULT DllUnregisterServer() { return com::unregisterServer(kClasses, orvsnd::library()); }

const com::TypeLibDesc* DllGetTypeLibDescription() { return &orvsnd::library(); }
