// The five toolbox pictures, 16 x 15 pixels in 16 colours, resource ids 1..5.
#pragma once

#include <QImage>

namespace karvo {

inline constexpr int toolboxBitmapWidth = 16;
inline constexpr int toolboxBitmapHeight = 15;

// A null image for an id outside 1..5.
QImage toolboxBitmap(int id);

} // namespace karvo
