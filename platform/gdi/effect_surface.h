// EffectSurface: the drawing operations of the text-effect controls, over a
// QImage that the host owns. A host makes one for a paint, hands it to the
// control, and reads its image afterwards.
#pragma once

#include "gdi/colour.h"
#include "gdi/font.h"
#include "gdi/raster.h"
#include "gdi/text_mask.h"

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QString>

#include <memory>
#include <optional>

namespace gdi {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

enum class BackgroundMode { Opaque, Transparent };

class EffectSurface {
public:
    // `target` is drawn in place when it is 32-bit RGB or premultiplied
    // ARGB (whose pixels are taken as opaque), else converted to 32-bit RGB
    // first. The palette gives the system colours; by default the
    // application's.
    explicit EffectSurface(QImage& target);
    EffectSurface(QImage& target, const QPalette& palette);
    ~EffectSurface();
    EffectSurface(const EffectSurface&) = delete;
    EffectSurface& operator=(const EffectSurface&) = delete;

    // Limits text drawing and copies onto the surface to `clip` (the host's
    // choice; by default the whole image).
    void setClip(const Rect& clip);

    // A new surface draws text opaquely: its character cells are filled
    // with the background colour (white) first.
    void setBackgroundMode(BackgroundMode mode) { backgroundMode_ = mode; }
    void setBackgroundColour(ColorRef colour) { backgroundColour_ = colour; }

    void selectFont(const LogFont& font);
    const LogFont& selectedFont() const { return logFont_; }
    void setTextColour(ColorRef colour) { textColour_ = colour; }

    // Draws `text` as one line with the top-left corner of its first
    // character cell at (x, y); line breaks are not interpreted.
    void drawText(int x, int y, const QString& text);

    // A raster of the surface's pixel format; null when it cannot be made.
    OffscreenRaster createRaster(int width, int height) const;

    // Plain block copies between the surface and a raster, clipped to both;
    // false when nothing could be copied.
    bool copyToRaster(int x, int y, int width, int height, OffscreenRaster& raster, int rasterX, int rasterY);
    bool copyFromRaster(const OffscreenRaster& raster, int rasterX, int rasterY, int width, int height, int x, int y);

    std::optional<ColorRef> translateColour(std::uint32_t oleColour) const;

    QImage& image() { return *target_; }
    const QPalette& palette() const { return palette_; }

private:
    QImage* target_;
    QPalette palette_;
    Rect clip_;
    LogFont logFont_; // a new surface selects a bold system font
    QFont font_;
    std::shared_ptr<const TextMask> mask_; // of the last text drawn
    ColorRef textColour_ = 0;
    ColorRef backgroundColour_ = 0x00FFFFFF;
    BackgroundMode backgroundMode_ = BackgroundMode::Opaque;
};

} // namespace gdi
