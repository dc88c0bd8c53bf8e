// Classes the runtime itself serves, without the registry (the standard font
// object). Returns CLASS_E_CLASSNOTAVAILABLE for any other identifier.
#pragma once

#include "com/types.h"
#include "com/unknown.h"

namespace com::detail {
HRESULT builtinClassObject(REFCLSID clsid, REFIID riid, void** ppv);
}
