// The five text effects, one a control class.
#pragma once

namespace karvo {

enum class Effect { Shadow = 1, Outline, Convex, Concave, SemiTransparent };

} // namespace karvo
