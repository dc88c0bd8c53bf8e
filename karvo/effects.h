// The five text effects: what each control draws, in which colours and where.
#pragma once

#include "gdi/effect_surface.h"
#include "karvo/effect.h"
#include "karvo/stored_state.h"

#include <QString>

#include <cstdint>

namespace karvo {

struct EffectInfo {
    const char* name;               // also the default Text of a new control
    std::uint32_t defaultForeColor; // ActiveX colour values
    std::uint32_t defaultBackColor;
};

const EffectInfo& effectInfo(Effect effect);

// The font each control owns and draws with until its Font is changed:
// "Arial", character cell 25 pixels, normal weight, Swiss family.
gdi::LogFont builtInFont();

// The font that draws a stock Font's attributes (size in points at 96
// pixels per inch).
gdi::LogFont logFontOf(const StoredFont& font);

// What one paint reads from a control.
struct PaintState {
    QString text;
    std::uint32_t foreColor = 0;
    std::uint32_t backColor = 0;
    gdi::LogFont font;                // the font to draw with
    std::int16_t shadowLength = 5;    // Shadow only; brought into range by the paint
    std::int16_t shadowDirection = 2; // Shadow only: 1 upper right, 2 lower right, 3 upper left, 4 lower left
};

// ShadowLength as a paint uses it: above 20 is 20, below 0 is 5.
std::int16_t clampShadowLength(std::int16_t length);

// Paints one control into `bounds` of the surface. The Shadow effect writes
// the clamped ShadowLength back into `state`. Nothing but the
// SemiTransparent effect's lightening touches the background.
void RenderEffect(Effect effect, gdi::EffectSurface& surface, const gdi::Rect& bounds, PaintState& state);

// The text copies of an effect, without the SemiTransparent effect's
// lightening (RenderEffect is this after the lightening, if any).
void DrawTextPasses(Effect effect, gdi::EffectSurface& surface, const gdi::Rect& bounds, PaintState& state);

// Mixes every pixel of `bounds` halfway toward white: each component v
// becomes (v + 255) / 2. Does nothing for an empty rectangle.
void DrawSemiTransparentBackground(gdi::EffectSurface& surface, const gdi::Rect& bounds);

} // namespace karvo
