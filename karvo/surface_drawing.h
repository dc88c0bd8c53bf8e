// Windowless drawing of a control onto a container's surface: the
// container's own pixels, or a layer laid over a widget through its painter.
#pragma once

#include <com/surface.h>

#include "karvo/control_core.h"

namespace karvo {

HRESULT drawOnSurface(ControlCore& core, HDC surface, LPCRECTL bounds);
// Whether this module made the process's application object (a host that
// is not a Qt program); the module can then never be unloaded.
bool madeApplication();

} // namespace karvo
