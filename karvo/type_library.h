// The description of the type library KarvoLib that the module registers.
#pragma once

#include <com/typelib.h>

namespace karvo {

const com::TypeLibDesc& library();

} // namespace karvo
