// The windows name the fonts of the platform they were drawn for. Each name
// maps to the metric-compatible font installed here, or a close one.
#pragma once

namespace ui {

// Registers the substitutes once for the whole application.
void installFontSubstitutes();

} // namespace ui
