// The module's four entry points and its class table.
#include <com/server.h>
#include <com/typelib.h>

#include "karvo/controls.h"
#include "karvo/property_pages.h"
#include "karvo/surface_drawing.h"
#include "karvo/type_library.h"

namespace {

using namespace karvo;

// Controls register with their progId, toolbox bitmap, the library, version 1.0 and the shared
// misc status.
com::ClassInfo controlInfo(Effect effect)
{
    const ControlIds& ids = idsOf(effect);
    return com::ClassInfo{.clsid = ids.clsid,
                          .progId = ids.progId,
                          .userTypeName = ids.userTypeName,
                          .control = true,
                          .toolboxBitmap = ids.toolboxBitmap,
                          .typeLib = &libraryId,
                          .version = "1.0",
                          .miscStatus = controlMiscStatus};
}

// Pages use the same Effect minus 1 indexing but register without their progId.
com::ClassInfo pageInfo(Effect effect)
{
    const PageIds& ids = pageIds[std::size_t(effect) - 1];
    return com::ClassInfo{
        .clsid = ids.clsid, .progId = ids.progId, .userTypeName = ids.userTypeName, .registerProgId = false};
}

// DllGetClassObject looks classes up by CLSID here, and registration walks the whole table; the
// five controls come before the five pages.
const com::ClassEntry classes[] = {
    com::classEntry<CKarvo1Ctrl>(controlInfo(Effect::Shadow)),
    com::classEntry<CKarvo2Ctrl>(controlInfo(Effect::Outline)),
    com::classEntry<CKarvo3Ctrl>(controlInfo(Effect::Convex)),
    com::classEntry<CKarvo4Ctrl>(controlInfo(Effect::Concave)),
    com::classEntry<CKarvo5Ctrl>(controlInfo(Effect::SemiTransparent)),
    com::classEntry<CKarvo1PropPage>(pageInfo(Effect::Shadow)),
    com::classEntry<CKarvo2PropPage>(pageInfo(Effect::Outline)),
    com::classEntry<CKarvo3PropPage>(pageInfo(Effect::Convex)),
    com::classEntry<CKarvo4PropPage>(pageInfo(Effect::Concave)),
    com::classEntry<CKarvo5PropPage>(pageInfo(Effect::SemiTransparent)),
};

} // namespace

// Delegates to the class table: it finds the factory for clsid and queries it for iid.
HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    return com::getClassObject(classes, clsid, iid, out);
}
// Never once the module has made the application object that outlives its controls.
HRESULT DllCanUnloadNow() { return karvo::madeApplication() ? S_FALSE : com::moduleCanUnloadNow(); }
// The type library first, then the classes: SELFREG_E_TYPELIB (classes
// untouched) or SELFREG_E_CLASS when a step fails.
HRESULT DllRegisterServer() { return com::registerServer(classes, karvo::library()); }
// Uses the same class table and library as registration, so both cover the same entries.
HRESULT DllUnregisterServer() { return com::unregisterServer(classes, karvo::library()); }
// Returns the same library description that registration uses.
const com::TypeLibDesc* DllGetTypeLibDescription() { return &karvo::library(); }
