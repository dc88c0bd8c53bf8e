/*
 * Serves and records in-process classes. getClassObject finds a class by CLSID in a table and asks
 * that class's factory for the requested interface. Registration writes each class's CLSID, ProgID
 * and related keys into the registry tree through reg::update, and unregistration removes them.
 * Each register or unregister call takes the registry lock and rewrites the file once per class.
 */
#include "com/server.h"

#include <cstdio>

#include "com/registry.h"

namespace com {

HRESULT getClassObject(std::span<const ClassEntry> classes, REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    for (const ClassEntry& c : classes)
        if (c.info.clsid == clsid)
            return c.factory()->QueryInterface(riid, ppv);
    return CLASS_E_CLASSNOTAVAILABLE;
}

namespace {

void removeClass(reg::Tree& t, const ClassInfo& info)
{
    const std::string clsid = toString(info.clsid);
    // ProgID keys are removed only when they still name this class.
    for (const char* progId : {info.progId, info.versionIndependentProgId}) {
        if (!progId || !*progId)
            continue;
        auto owner = t.string(std::string(progId) + "\\CLSID");
        // A ProgID whose CLSID value is missing, unparsable or names another class is kept.
        if (owner && parseGuid(*owner) == std::optional<GUID>(info.clsid))
            t.deleteKey(progId);
    }
    t.deleteKey("CLSID\\" + clsid);
    if (t.exists("CLSID") && t.subkeys("CLSID").empty())
        t.deleteKey("CLSID"); // leave no empty container
}

} // namespace

HRESULT registerClass(const ClassInfo& info, std::string_view modulePath)
{
    // Only absolute module paths are accepted; the path becomes the InprocServer32 default value.
    if (modulePath.empty() || modulePath[0] != '/')
        return E_INVALIDARG;
    return reg::update([&](reg::Tree& t) {
        removeClass(t, info); // registering twice leaves one set of entries
        const std::string clsid = toString(info.clsid);
        const std::string key = "CLSID\\" + clsid;
        t.setString(key, "", info.userTypeName ? info.userTypeName : "");
        t.setString(key + "\\InprocServer32", "", modulePath);
        if (info.threadingModel)
            t.setString(key + "\\InprocServer32", "ThreadingModel", info.threadingModel);
        if (info.progId && info.registerProgId) {
            t.setString(key + "\\ProgID", "", info.progId);
            t.setString(info.progId, "", info.userTypeName ? info.userTypeName : "");
            // The CLSID subkey links the ProgID back to this class; removeClass checks it before
            // deleting the ProgID.
            t.setString(std::string(info.progId) + "\\CLSID", "", clsid);
        }
        if (info.versionIndependentProgId && info.registerProgId) {
            const std::string vi = info.versionIndependentProgId;
            t.setString(key + "\\VersionIndependentProgID", "", vi);
            t.setString(vi, "", info.userTypeName ? info.userTypeName : "");
            t.setString(vi + "\\CLSID", "", clsid);
            if (info.progId)
                t.setString(vi + "\\CurVer", "", info.progId);
        }
        if (info.control)
            t.createKey(key + "\\Control");
        if (info.programmable)
            t.createKey(key + "\\Programmable");
        if (info.toolboxBitmap > 0)
            t.setString(key + "\\ToolboxBitmap32", "",
                        std::string(modulePath) + ", " + std::to_string(info.toolboxBitmap));
        if (info.typeLib)
            t.setString(key + "\\TypeLib", "", toString(*info.typeLib));
        if (info.version)
            t.setString(key + "\\Version", "", info.version);
        if (info.miscStatus) {
            // The MiscStatus default is "0", and the flags go in decimal under subkey 1.
            t.setString(key + "\\MiscStatus", "", "0");
            t.setString(key + "\\MiscStatus\\1", "", std::to_string(info.miscStatus));
        }
        return S_OK;
    });
}

HRESULT unregisterClass(const ClassInfo& info)
{
    return reg::update([&](reg::Tree& t) {
        removeClass(t, info);
        return S_OK;
    });
}

HRESULT registerClassesAt(std::span<const ClassEntry> classes, std::string_view modulePath)
{
    // Stops at the first class that fails; classes already registered stay registered.
    for (const ClassEntry& c : classes)
        if (FAILED(registerClass(c.info, modulePath)))
            return SELFREG_E_CLASS;
    return S_OK;
}

HRESULT unregisterClasses(std::span<const ClassEntry> classes)
{
    for (const ClassEntry& c : classes)
        if (FAILED(unregisterClass(c.info)))
            return SELFREG_E_CLASS;
    return S_OK;
}

} // namespace com
