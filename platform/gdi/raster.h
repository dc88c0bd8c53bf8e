// An off-screen raster: a block of opaque pixels that lives for one paint.
#pragma once

#include "gdi/colour.h"

#include <QImage>

#include <cstdint>
#include <span>

namespace gdi {

class OffscreenRaster {
public:
    // A null raster when the pixels cannot be had (zero or negative size,
    // out of memory).
    OffscreenRaster(int width, int height);

    bool isNull() const { return image_.isNull(); }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }

    // Single pixels; outside the raster a read gives nothing and a write does nothing.
    std::optional<ColorRef> pixel(int x, int y) const;
    void setPixel(int x, int y, ColorRef colour);

    // One row of pixels as 0xFFRRGGBB words, for loops over every pixel.
    std::span<std::uint32_t> row(int y);

    QImage& image() { return image_; }
    const QImage& image() const { return image_; }

private:
    QImage image_;
};

} // namespace gdi
