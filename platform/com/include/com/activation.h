// Creating objects by class or program identifier through the registry:
// look up CLSID\{...}\InprocServer32, load the shared library, call its
// DllGetClassObject, ask the factory. The standard font object is built in
// and never needs the registry. Every failure returns its HRESULT:
//   REGDB_E_CLASSNOTREG        class not in the registry (or no InprocServer32)
//   CO_E_CLASSSTRING           program identifier not registered / bad GUID text
//   ERROR_MOD_NOT_FOUND_HR     the module file does not exist (0x8007007E)
//   0x800700C1                 the file is not a loadable library
//   ERROR_PROC_NOT_FOUND_HR    the module lacks DllGetClassObject (0x8007007F)
//   CLASS_E_CLASSNOTAVAILABLE  the module does not serve the class
//   ERROR_INVALID_DATA_HR      the registry file is malformed
#pragma once

#include <string>
#include <string_view>

#include "com/ptr.h"
#include "com/types.h"
#include "com/unknown.h"

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
constexpr HRESULT ERROR_BAD_EXE_FORMAT_HR = static_cast<HRESULT>(0x800700C1);

// Kept for clients written against the documentation; apartments are not
// modelled (every object is used on the thread that created it).
COM_API HRESULT CoInitialize(void* reserved);
COM_API HRESULT CoInitializeEx(void* reserved, DWORD coinit);
COM_API void CoUninitialize();

COM_API HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, void** ppv);
COM_API HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void* pvReserved, REFIID riid, void** ppv);
COM_API void CoFreeUnusedLibraries();
COM_API HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* lpclsid);
COM_API HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID); // CoTaskMemFree the result

namespace com {

HRESULT clsidFromProgId(std::string_view progId, CLSID* out);
std::string progIdOf(REFCLSID clsid); // empty when none

template <class I>
HRESULT createInstance(REFCLSID clsid, ComPtr<I>& out)
{
    out.reset();
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, I::iid, out.put_void());
}
template <class I>
HRESULT createInstance(std::string_view progId, ComPtr<I>& out)
{
    out.reset();
    CLSID clsid;
    HRESULT hr = clsidFromProgId(progId, &clsid);
    if (FAILED(hr))
        return hr;
    return createInstance(clsid, out);
}

// Number of modules currently loaded by activation (for tests).
int loadedModuleCount();

} // namespace com
