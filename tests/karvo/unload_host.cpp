// A host that is not a Qt program: it draws a control (so the module makes
// its own application object), lets go of it, asks the runtime to unload
// unused modules, and then uses Qt. Exits 0 when all of that works.
#include <com/com.h>
#include <com/container.h>
#include <com/surface.h>

#include <QCoreApplication>
#include <QStringList>

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s MODULE\n", argv[0]);
        return 2;
    }
    char dir[] = "/tmp/karvo-unload-XXXXXX";
    if (!::mkdtemp(dir))
        return 2;
    ::setenv("BREVALON_REGISTRY", (std::string(dir) + "/registry.reg").c_str(), 1);
    int result = 1;
    if (void* h = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL)) {
        auto* reg = reinterpret_cast<HRESULT (*)()>(::dlsym(h, "DllRegisterServer"));
        HRESULT hr = reg ? reg() : E_FAIL;
        ::dlclose(h);
        if (SUCCEEDED(hr)) {
            {
                com::ControlHost host;
                std::vector<std::uint32_t> pixels(160 * 40, 0xFFFFFFFFu);
                DRAWSURFACE s = com::surfaceOf(pixels.data(), 160, 40, 160 * 4);
                if (SUCCEEDED(host.create("KARVO.Karvo1Ctrl.1")) && SUCCEEDED(host.initNew()) &&
                    SUCCEEDED(host.draw(s, RECT{0, 0, 160, 40})))
                    result = 0;
                else
                    std::fprintf(stderr, "the control could not be created and drawn\n");
            }
            CoFreeUnusedLibraries();
            // Qt after the unload: the application object and its arguments.
            if (result == 0 && (!QCoreApplication::instance() || QCoreApplication::arguments().isEmpty() ||
                                QCoreApplication::instance()->objectName() != QString())) {
                std::fprintf(stderr, "no application object after the unload\n");
                result = 1;
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return result;
}
