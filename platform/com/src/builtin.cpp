/*
 * Serves no class: every request clears *ppv and answers CLASS_E_CLASSNOTAVAILABLE.
 */
#include "builtin.h"

namespace com::detail {

HRESULT builtinClassObject(REFCLSID, REFIID, void** ppv) {
  if (ppv) *ppv = nullptr;
  return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace com::detail
