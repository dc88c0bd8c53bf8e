/*
 * Wraps a 32-bit RGB QImage as a bounds-checked pixel grid. pixel and setPixel convert between
 * ColorRef and QRgb, while row hands out raw words for bulk loops.
 */
#include "gdi/raster.h"

namespace gdi {

OffscreenRaster::OffscreenRaster(int width, int height)
{
    if (width > 0 && height > 0)
        image_ = QImage(width, height, QImage::Format_RGB32);
}

std::optional<ColorRef> OffscreenRaster::pixel(int x, int y) const
{
    if (!image_.valid(x, y))
        return std::nullopt;
    return fromQRgb(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
}

void OffscreenRaster::setPixel(int x, int y, ColorRef colour)
{
    if (image_.valid(x, y))
        reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = toQRgb(colour);
}

std::span<std::uint32_t> OffscreenRaster::row(int y)
{
    // An out-of-range row gives an empty span, so a loop over it does nothing.
    if (y < 0 || y >= image_.height())
        return {};
    return {reinterpret_cast<std::uint32_t*>(image_.scanLine(y)), std::size_t(image_.width())};
}

} // namespace gdi
