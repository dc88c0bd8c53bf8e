// regsvr MODULE      calls the module's DllRegisterServer
// regsvr -u MODULE   calls its DllUnregisterServer
// Prints the HRESULT in hex on failure and exits non-zero, as an installer
// uses it. The registry file is the runtime's ($BREVALON_REGISTRY or the
// per-user default).
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <com/server.h>

int main(int argc, char** argv)
{
    bool unregister = false;
    const char* module = nullptr;
    bool silent = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-u") == 0)
            unregister = true;
        else if (std::strcmp(argv[i], "-s") == 0)
            silent = true;
        else if (!module)
            module = argv[i];
        else
            module = nullptr, i = argc;
    }
    if (!module) {
        std::fprintf(stderr, "usage: regsvr [-u] [-s] MODULE\n");
        return 2;
    }
    // An absolute path, so the module registers the path it was loaded from.
    char real[PATH_MAX];
    std::string path = ::realpath(module, real) ? real : module;
    void* h = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        std::fprintf(stderr, "regsvr: cannot load %s: %s\n", module, ::dlerror());
        return 3;
    }
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto fn = reinterpret_cast<PFN_DllRegisterServer>(::dlsym(h, entry));
    if (!fn) {
        std::fprintf(stderr, "regsvr: %s has no entry point %s\n", module, entry);
        ::dlclose(h);
        return 4;
    }
    HRESULT hr = fn();
    ::dlclose(h);
    if (FAILED(hr)) {
        std::fprintf(stderr, "regsvr: %s in %s failed: 0x%08X\n", entry, module, static_cast<unsigned>(hr));
        return 1;
    }
    if (!silent)
        std::printf("%s in %s succeeded.\n", entry, module);
    return 0;
}
