/*
 * Resolves class identifiers to class objects. CoGetClassObject first asks the runtime's built-in
 * classes. For in-process requests it then reads the registry for the class's InprocServer32 path,
 * loads that shared library and calls its exported DllGetClassObject. Loaded libraries stay in one
 * process-wide map keyed by path, guarded by one mutex, until CoFreeUnusedLibraries unloads those
 * whose DllCanUnloadNow answers S_OK. CoCreateInstance goes through CoGetClassObject and
 * IClassFactory, and the ProgID lookups read the same registry tree.
 */
#include "com/activation.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <map>
#include <mutex>

#include "builtin.h"
#include "com/bstr.h"
#include "com/registry.h"
#include "com/server.h"

namespace {

// canUnloadNow may stay null, and CoFreeUnusedLibraries never unloads such a module.
struct Module {
    void* handle = nullptr;
    PFN_DllGetClassObject getClassObject = nullptr;
    PFN_DllCanUnloadNow canUnloadNow = nullptr;
};

// The mutex and the map are function-local statics, so each is constructed on first use, whatever
// order static objects in other files are initialized in.
std::mutex& modulesMutex()
{
    static std::mutex m;
    return m;
}
std::map<std::string, Module>& modules()
{
    static std::map<std::string, Module> m;
    return m;
}

// Loads (or finds loaded) the module at `path`.
HRESULT loadModule(const std::string& path, Module& out)
{
    std::lock_guard<std::mutex> guard(modulesMutex());
    // A path already in the map is returned without another dlopen, so each path is opened at most
    // once while its entry stays.
    auto it = modules().find(path);
    if (it != modules().end()) {
        out = it->second;
        return S_OK;
    }
    // Only an absolute path names one file: a relative one would be checked
    // here against the working directory but found by dlopen on the library
    // search path, possibly another file.
    if (!path.empty() && path[0] != '/')
        return CO_E_BAD_PATH;
    struct stat st {};
    // An empty path gets past the absolute-path test and is refused here. A missing or non-regular
    // file gives ERROR_MOD_NOT_FOUND_HR, which keeps it apart from a file that dlopen rejects.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return ERROR_MOD_NOT_FOUND_HR;
    // RTLD_NOW resolves every symbol now, so a library with unresolved symbols fails here rather
    // than at a later call. RTLD_LOCAL keeps its symbols out of the libraries loaded after it.
    void* h = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h)
        return ERROR_BAD_EXE_FORMAT_HR;
    Module m;
    m.handle = h;
    m.getClassObject = reinterpret_cast<PFN_DllGetClassObject>(::dlsym(h, "DllGetClassObject"));
    m.canUnloadNow = reinterpret_cast<PFN_DllCanUnloadNow>(::dlsym(h, "DllCanUnloadNow"));
    // Only DllGetClassObject is required. A library without it is closed again and not cached,
    // while a missing DllCanUnloadNow is accepted.
    if (!m.getClassObject) {
        ::dlclose(h);
        return ERROR_PROC_NOT_FOUND_HR;
    }
    modules()[path] = m;
    out = m;
    return S_OK;
}

// Reports its status through `hr`. A class key that exists but has no InprocServer32 value, or an
// empty one, also counts as unregistered.
std::string inprocPath(REFCLSID clsid, HRESULT& hr)
{
    com::reg::Tree tree;
    hr = com::reg::load(tree);
    if (FAILED(hr))
        return {};
    std::string key = "CLSID\\" + com::toString(clsid);
    if (!tree.exists(key)) {
        hr = REGDB_E_CLASSNOTREG;
        return {};
    }
    auto path = tree.string(key + "\\InprocServer32");
    if (!path || path->empty()) {
        hr = REGDB_E_CLASSNOTREG;
        return {};
    }
    hr = S_OK;
    return *path;
}

} // namespace

// No per-thread state is kept, so these calls always succeed and need no pairing.
COM_API HRESULT CoInitialize(void*) { return S_OK; }
COM_API HRESULT CoInitializeEx(void*, DWORD) { return S_OK; }
COM_API void CoUninitialize() {}

COM_API HRESULT CoGetClassObject(REFCLSID rclsid, DWORD ctx, void*, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // Built-in classes are served whatever `ctx` says. Any answer from them other than
    // CLASS_E_CLASSNOTAVAILABLE, success or failure, is final.
    HRESULT hr = com::detail::builtinClassObject(rclsid, riid, ppv);
    if (hr != CLASS_E_CLASSNOTAVAILABLE)
        return hr;
    // Only in-process servers are looked up, so a `ctx` without CLSCTX_INPROC_SERVER gets
    // REGDB_E_CLASSNOTREG even for a registered class.
    if (!(ctx & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    std::string path = inprocPath(rclsid, hr);
    if (FAILED(hr))
        return hr;
    Module m;
    hr = loadModule(path, m);
    if (FAILED(hr))
        return hr;
    hr = m.getClassObject(rclsid, riid, ppv);
    // On failure `*ppv` is reset, so the caller never sees a pointer that the module wrote before
    // it failed.
    if (FAILED(hr))
        *ppv = nullptr;
    return hr;
}

COM_API HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* outer, DWORD ctx, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(rclsid, ctx, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    // A server that reports success but hands back no factory gets E_UNEXPECTED instead of a null
    // call.
    if (!factory)
        return E_UNEXPECTED;
    hr = factory->CreateInstance(outer, riid, ppv);
    // The factory is released on both outcomes; the new object is reached only through `*ppv`.
    factory->Release();
    if (FAILED(hr))
        *ppv = nullptr;
    return hr;
}

COM_API void CoFreeUnusedLibraries()
{
    std::lock_guard<std::mutex> guard(modulesMutex());
    for (auto it = modules().begin(); it != modules().end();) {
        // erase returns the next iterator, so the loop stays valid while it unloads. The lock is
        // held across every DllCanUnloadNow call.
        if (it->second.canUnloadNow && it->second.canUnloadNow() == S_OK) {
            ::dlclose(it->second.handle);
            it = modules().erase(it);
        } else {
            ++it;
        }
    }
}

COM_API HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid)
{
    if (!progId || !clsid)
        return E_INVALIDARG;
    // The UTF-16 ProgID is converted to UTF-8 and resolved by com::clsidFromProgId.
    return com::clsidFromProgId(com::toUtf8(std::u16string_view(progId)), clsid);
}

COM_API HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    com::reg::Tree tree;
    HRESULT hr = com::reg::load(tree);
    if (FAILED(hr))
        return hr;
    std::string key = "CLSID\\" + com::toString(clsid);
    if (!tree.exists(key))
        return REGDB_E_CLASSNOTREG;
    auto p = tree.string(key + "\\ProgID");
    // A registered class without a ProgID gives REGDB_E_KEYMISSING, not REGDB_E_CLASSNOTREG.
    if (!p || p->empty())
        return REGDB_E_KEYMISSING;
    std::u16string w = com::fromUtf8(*p);
    // The caller frees the result with CoTaskMemFree. The extra char16_t carries the terminating
    // NUL, which the copy includes.
    auto* buf = static_cast<OLECHAR*>(CoTaskMemAlloc((w.size() + 1) * sizeof(OLECHAR)));
    if (!buf)
        return E_OUTOFMEMORY;
    std::char_traits<char16_t>::copy(buf, w.c_str(), w.size() + 1);
    *out = buf;
    return S_OK;
}

namespace com {

HRESULT clsidFromProgId(std::string_view progId, CLSID* out)
{
    if (!out)
        return E_POINTER;
    *out = GUID_NULL;
    // A backslash would make the name reach into a nested key, so such names are rejected before
    // the registry is read; "A\B" would otherwise read the key "A\B\CLSID".
    if (progId.empty() || progId.find('\\') != std::string_view::npos)
        return CO_E_CLASSSTRING;
    reg::Tree tree;
    HRESULT hr = reg::load(tree);
    if (FAILED(hr))
        return hr;
    // The ProgID key's CLSID value must parse as a GUID. On any failure `*out` keeps GUID_NULL.
    auto text = tree.string(std::string(progId) + "\\CLSID");
    if (!text)
        return CO_E_CLASSSTRING;
    auto g = parseGuid(*text);
    if (!g)
        return CO_E_CLASSSTRING;
    *out = *g;
    return S_OK;
}

// Returns an empty string on every failure, so the caller can't tell an unregistered class from
// one that has no ProgID.
std::string progIdOf(REFCLSID clsid)
{
    LPOLESTR p = nullptr;
    if (FAILED(ProgIDFromCLSID(clsid, &p)))
        return {};
    std::string s = toUtf8(std::u16string_view(p));
    CoTaskMemFree(p);
    return s;
}

int loadedModuleCount()
{
    std::lock_guard<std::mutex> guard(modulesMutex());
    return static_cast<int>(modules().size());
}

} // namespace com
