// What a module (an in-process server, a shared library) needs: its four
// entry points, a class factory per class, and self-registration.
//
// A module defines the four entry points with C linkage; this header
// declares them with default visibility so they are exported:
//
//   static const com::ClassEntry classes[] = {
//     com::classEntry<Greeter>({.clsid = CLSID_Greeter, .progId = "Demo.Greeter.1",
//                               .userTypeName = "Greeter Class"}),
//   };
//   HRESULT DllGetClassObject(REFCLSID c, REFIID i, void** p) { return com::getClassObject(classes, c, i, p); }
//   HRESULT DllCanUnloadNow() { return com::moduleCanUnloadNow(); }
//   HRESULT DllRegisterServer() { return com::registerServer(classes); }
//   HRESULT DllUnregisterServer() { return com::unregisterServer(classes); }
#pragma once

#include <dlfcn.h>

#include <cstdlib>

#include <span>
#include <string>
#include <string_view>

#include "com/implements.h"
#include "com/types.h"
#include "com/unknown.h"

extern "C" {
__attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
__attribute__((visibility("default"))) HRESULT DllCanUnloadNow();
__attribute__((visibility("default"))) HRESULT DllRegisterServer();
__attribute__((visibility("default"))) HRESULT DllUnregisterServer();
}
using PFN_DllGetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
using PFN_DllCanUnloadNow = HRESULT (*)();
using PFN_DllRegisterServer = HRESULT (*)();
using PFN_DllUnregisterServer = HRESULT (*)();

namespace com {

// The factory of class T: one new object per CreateInstance; aggregation is
// refused. Factories do not count in DllCanUnloadNow; LockServer does.
template <class T>
class ClassFactory final : public implements<ClassFactory<T>, IClassFactory> {
public:
    static constexpr bool countsInModule = false;
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return makeAndQuery<T>(riid, ppv);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        if (lock)
            moduleLock();
        else
            moduleUnlock();
        return S_OK;
    }
};

// One factory object per class for the module's lifetime (it holds the
// reference it was born with, so it is never deleted before unload).
template <class T>
IClassFactory* classFactory()
{
    static ClassFactory<T> instance;
    return &instance;
}

// The registration values of one class: what a container and an installer
// read about it under HKEY_CLASSES_ROOT.
struct ClassInfo {
    CLSID clsid{};
    const char* progId = nullptr;                   // ProgID key and HKCR\<progId>
    const char* userTypeName = nullptr;             // default value of CLSID\{..} and HKCR\<progId>
    const char* threadingModel = "Apartment";       // InprocServer32 "ThreadingModel"
    const char* versionIndependentProgId = nullptr; // VersionIndependentProgID and its HKCR key
    bool control = false;                           // empty "Control" key
    int toolboxBitmap = 0;                          // ToolboxBitmap32 = "<module>, <id>" when > 0
    const GUID* typeLib = nullptr;                  // TypeLib = "{libid}"
    const char* version = nullptr;                  // Version = "1.0"
    DWORD miscStatus = 0;                           // MiscStatus = "0", MiscStatus\1 = decimal, when nonzero
    bool programmable = false;                      // empty "Programmable" key (automation servers)
    bool registerProgId = true;                     // false: the ProgID only names the factory
};

struct ClassEntry {
    ClassInfo info;
    IClassFactory* (*factory)();
};

template <class T>
ClassEntry classEntry(const ClassInfo& info)
{
    return ClassEntry{info, &classFactory<T>};
}

// DllGetClassObject over a table: CLASS_E_CLASSNOTAVAILABLE for a class
// identifier not in it.
HRESULT getClassObject(std::span<const ClassEntry> classes, REFCLSID clsid, REFIID riid, void** ppv);

// Writes or removes every registry entry of one class in one registry
// update. Registering twice leaves one set of entries; unregistering removes
// CLSID\{..} and the ProgID keys that point at this class.
HRESULT registerClass(const ClassInfo& info, std::string_view modulePath);
HRESULT unregisterClass(const ClassInfo& info);

// Registers or unregisters all classes; SELFREG_E_CLASS when one fails.
HRESULT registerClassesAt(std::span<const ClassEntry> classes, std::string_view modulePath);
HRESULT unregisterClasses(std::span<const ClassEntry> classes);

namespace detail {
COM_HIDDEN inline char moduleAnchor = 0;
}

// The absolute path of the shared library (or executable) this is compiled into.
COM_HIDDEN inline std::string modulePath()
{
    Dl_info info{};
    if (dladdr(&detail::moduleAnchor, &info) && info.dli_fname) {
        char* real = ::realpath(info.dli_fname, nullptr);
        if (real) {
            std::string s(real);
            ::free(real);
            return s;
        }
        return info.dli_fname;
    }
    return {};
}

COM_HIDDEN inline HRESULT registerServer(std::span<const ClassEntry> classes)
{
    return registerClassesAt(classes, modulePath());
}
COM_HIDDEN inline HRESULT unregisterServer(std::span<const ClassEntry> classes) { return unregisterClasses(classes); }

} // namespace com
