#pragma once

#include "com/typelib.h"

namespace orvsnd {

// The description of the type library OrvSoundMgr, built once.
const com::TypeLibDesc& library();

} // namespace orvsnd
