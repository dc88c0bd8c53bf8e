/*
 * Finds the control module files that ship with the program and makes sure a COM class is
 * registered. ensureRegistered first looks up the class's in-process server path in the registry
 * tree. Only if that path is missing or names no file does it load each module in turn and run its
 * registration, checking again after each one.
 */
#include "controlmodule.h"

#include <com/registry.h>
#include <com/server.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace setup {

namespace {

// Loads the module and calls its registration entry point, as regsvr does.
bool registerModule(const QString& path)
{
    // RTLD_NOW resolves every symbol at load time, so a module with unmet dependencies fails here
    // instead of later.
    void* module = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return false;
    const auto entry = reinterpret_cast<PFN_DllRegisterServer>(::dlsym(module, "DllRegisterServer"));
    // A module without the entry point counts as not registered, and so does an HRESULT that is
    // not a success.
    const bool registered = entry && SUCCEEDED(entry());
    ::dlclose(module);
    return registered;
}

} // namespace

QStringList shippedControlModules()
{
    const QString installed =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(BREVALON_MODULES_FROM_BIN "/libkarvo.so"));
    QStringList found;
    // The installed copy is listed before the build copy. Only existing files are kept, in
    // canonical form.
    for (const QString& candidate : {installed, QStringLiteral(BREVALON_BUILD_KARVO)})
        if (QFileInfo(candidate).isFile())
            found << QFileInfo(candidate).canonicalFilePath();
    return found;
}

bool classRegistered(REFCLSID clsid)
{
    com::reg::Tree tree;
    if (FAILED(com::reg::load(tree)))
        return false;
    const auto path = tree.string("CLSID\\" + com::toString(clsid) + "\\InprocServer32");
    // A registry entry that points to a file that no longer exists counts as unregistered.
    return path && !path->empty() && QFileInfo(QFile::decodeName(path->c_str())).isFile();
}

bool ensureRegistered(REFCLSID clsid, const QStringList& modules)
{
    if (classRegistered(clsid))
        return true;
    // Stops at the first module after which the class is registered; if none works, the result is
    // false.
    for (const QString& module : modules)
        if (registerModule(module) && classRegistered(clsid))
            return true;
    return false;
}

} // namespace setup
