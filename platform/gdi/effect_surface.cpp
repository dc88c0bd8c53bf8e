/*
 * Implements EffectSurface, which draws into a host-owned QImage held by pointer, so the image
 * must outlive the surface. drawText reuses the last TextMask when it still matches the font, text
 * and visible window, and otherwise asks the shared cache for one. It can fill the character cell
 * with the background colour, then stamps the mask in the text colour within the clip. Block
 * copies to and from an OffscreenRaster clip both rectangles through clipSpan. Only copies onto
 * the surface also respect the clip rectangle.
 */
#include "gdi/effect_surface.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstring>

namespace gdi {

namespace {

QPalette applicationPalette()
{
    // Without a QGuiApplication instance, a default-constructed palette is used in place of the
    // application palette.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::palette() : QPalette();
}

LogFont systemFont()
{
    LogFont f;
    f.height = 16;
    f.weight = 700;
    f.faceName = QStringLiteral("Arial");
    return f;
}

// The part of [a, a + n) and [b, b + n) shifted so that both lie in their
// ranges [0, limitA) and [0, limitB). Returns the clipped length.
int clipSpan(int& a, int limitA, int& b, int limitB, int n)
{
    // For example, with a = -3, b = 5, n = 10 and limits 20 and 12, the shift of 3 gives a = 0, b
    // = 8 and n = 7. Then min(7, 20, 4) leaves 4 pixels.
    const int shift = std::max({0, -a, -b});
    a += shift;
    b += shift;
    n -= shift;
    n = std::min({n, limitA - a, limitB - b});
    return std::max(n, 0);
}

} // namespace

EffectSurface::EffectSurface(QImage& target) : EffectSurface(target, applicationPalette()) {}

EffectSurface::EffectSurface(QImage& target, const QPalette& palette)
    : target_(&target)
    , palette_(palette)
    , clip_{0, 0, target.width(), target.height()}
{
    // Both 32-bit layouts keep opaque pixels alike; the pixels are drawn in
    // place, never in a converted copy (a host may lend its own memory).
    if (target_->format() != QImage::Format_RGB32 && target_->format() != QImage::Format_ARGB32_Premultiplied)
        target_->convertTo(QImage::Format_RGB32);
    selectFont(systemFont());
}

EffectSurface::~EffectSurface() = default;

void EffectSurface::setClip(const Rect& clip)
{
    // The clip is intersected with the image bounds. An empty or inverted result makes drawText
    // and copyFromRaster do nothing.
    clip_ = {std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, target_->width()),
             std::min(clip.bottom, target_->height())};
}

void EffectSurface::selectFont(const LogFont& font)
{
    // Skipping an equal font avoids rebuilding the QFont through toQFont.
    if (font == logFont_)
        return;
    logFont_ = font;
    font_ = toQFont(font);
}

void EffectSurface::drawText(int x, int y, const QString& text)
{
    if (text.isEmpty() || target_->isNull())
        return;
    const QRect clip(clip_.left, clip_.top, clip_.width(), clip_.height());
    if (clip.isEmpty())
        return;
    // Only what may land inside the clip is rendered.
    const QRect window = clip.translated(-x, -y);
    if (!mask_ || !mask_->isFor(font_, text, window))
        mask_ = TextMask::cached(font_, text, window);
    if (backgroundMode_ == BackgroundMode::Opaque) {
        // The cell spans the text's advance by the font's cell height from (x, y), clipped. Ink
        // that overhangs the cell is stamped but gets no background behind it.
        const QRect cell = QRect(x, y, mask_->advance(), mask_->cellHeight()) & clip;
        for (int r = cell.top(); r <= cell.bottom(); ++r) {
            auto* row = reinterpret_cast<QRgb*>(target_->scanLine(r));
            std::fill(row + cell.left(), row + cell.right() + 1, toQRgb(backgroundColour_));
        }
    }
    mask_->stamp(*target_, x, y, toQRgb(textColour_), clip);
}

OffscreenRaster EffectSurface::createRaster(int width, int height) const { return OffscreenRaster(width, height); }

bool EffectSurface::copyToRaster(int x, int y, int width, int height, OffscreenRaster& raster, int rasterX, int rasterY)
{
    if (raster.isNull() || target_->isNull())
        return false;
    const int w = clipSpan(x, target_->width(), rasterX, raster.width(), width);
    const int h = clipSpan(y, target_->height(), rasterY, raster.height(), height);
    if (w == 0 || h == 0)
        return false;
    for (int r = 0; r < h; ++r)
        std::memcpy(raster.row(rasterY + r).data() + rasterX,
                    reinterpret_cast<const QRgb*>(target_->constScanLine(y + r)) + x, std::size_t(w) * sizeof(QRgb));
    return true;
}

bool EffectSurface::copyFromRaster(const OffscreenRaster& raster, int rasterX, int rasterY, int width, int height,
                                   int x, int y)
{
    if (raster.isNull() || target_->isNull())
        return false;
    // Clip the destination to the clip rectangle, moving the source with it.
    int cx = x - clip_.left, cy = y - clip_.top;
    const int w = clipSpan(cx, clip_.width(), rasterX, raster.width(), width);
    const int h = clipSpan(cy, clip_.height(), rasterY, raster.height(), height);
    if (w == 0 || h == 0)
        return false;
    x = cx + clip_.left;
    y = cy + clip_.top;
    for (int r = 0; r < h; ++r)
        std::memcpy(reinterpret_cast<QRgb*>(target_->scanLine(y + r)) + x,
                    reinterpret_cast<const QRgb*>(raster.image().constScanLine(rasterY + r)) + rasterX,
                    std::size_t(w) * sizeof(QRgb));
    return true;
}

std::optional<ColorRef> EffectSurface::translateColour(std::uint32_t oleColour) const
{
    return gdi::translateColour(oleColour, palette_);
}

} // namespace gdi
