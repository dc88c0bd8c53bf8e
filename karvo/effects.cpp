/*
 * Draws the five text effects by stamping the text several times at small offsets in fixed or
 * control colours, and supplies each effect's name and default colours. RenderEffect optionally
 * lightens the background first. DrawTextPasses then selects the font, sets a transparent
 * background mode and translates the fore and back colours once into an Inks lookup. After that it
 * runs either the shadow loop or a seven-entry pass table whose last pass draws the foreground at
 * (1, 1). A colour that cannot be translated is held as an empty optional, and its copies are
 * skipped.
 */
#include "karvo/effects.h"

#include <com/font.h>

#include <algorithm>
#include <array>
#include <optional>

namespace karvo {

namespace {

// Indexed by Effect minus 1, so the order must follow the enum from Shadow = 1 to SemiTransparent
// = 5.
constexpr std::array<EffectInfo, 5> infos{{
    {"Shadow", 0x0000FFFF, 0x00FF0000},
    {"Outline", 0x8000000F, 0x00FF00FF},
    {"Convex", 0x0000FFFF, 0x0000FF00},
    {"Concave", 0x00FF00FF, 0x00008080},
    {"Semi Transparent Background", 0x0000FFFF, 0x00008000},
}};

// White and Black are fixed colours, while Back and Fore come from the control's translated
// colours.
enum class Ink { White, Black, Back, Fore };

struct TextPass {
    int dx;
    int dy;
    Ink ink;
};

// Six outline copies, not eight: (1, 0) and (1, 2) get none.
constexpr std::array<TextPass, 7> outlinePasses{{
    {0, 0, Ink::Back},
    {0, 1, Ink::Back},
    {0, 2, Ink::Back},
    {2, 0, Ink::Back},
    {2, 1, Ink::Back},
    {2, 2, Ink::Back},
    {1, 1, Ink::Fore},
}};

// Light from the upper left.
constexpr std::array<TextPass, 7> convexPasses{{
    {0, 0, Ink::White},
    {0, 1, Ink::White},
    {1, 0, Ink::White},
    {2, 2, Ink::Black},
    {2, 1, Ink::Black},
    {1, 2, Ink::Black},
    {1, 1, Ink::Fore},
}};

// The convex passes with white and black exchanged.
constexpr std::array<TextPass, 7> concavePasses{{
    {2, 2, Ink::White},
    {2, 1, Ink::White},
    {1, 2, Ink::White},
    {0, 0, Ink::Black},
    {0, 1, Ink::Black},
    {1, 0, Ink::Black},
    {1, 1, Ink::Fore},
}};

constexpr gdi::ColorRef white = 0x00FFFFFF;
constexpr gdi::ColorRef black = 0x00000000;

struct Inks {
    std::optional<gdi::ColorRef> fore;
    std::optional<gdi::ColorRef> back;

    // Back or Fore is empty when its translation failed; the final return only covers values
    // outside the enum.
    std::optional<gdi::ColorRef> operator()(Ink ink) const
    {
        switch (ink) {
        case Ink::White: return white;
        case Ink::Black: return black;
        case Ink::Back: return back;
        case Ink::Fore: return fore;
        }
        return std::nullopt;
    }
};

// A colour that cannot be translated leaves its copies undrawn.
void drawCopy(gdi::EffectSurface& surface, std::optional<gdi::ColorRef> colour, int x, int y, const QString& text)
{
    if (!colour)
        return;
    surface.setTextColour(*colour);
    surface.drawText(x, y, text);
}

// Passes draw in table order, so later copies overwrite earlier ones and the Fore pass, listed
// last, ends up on top.
template <std::size_t N>
void drawPasses(gdi::EffectSurface& surface, const std::array<TextPass, N>& passes, int x, int y, const Inks& inks,
                const QString& text)
{
    for (const TextPass& p : passes)
        drawCopy(surface, inks(p.ink), x + p.dx, y + p.dy, text);
}

} // namespace

// Expects an Effect from 1 to 5, so Shadow maps to infos[0].
const EffectInfo& effectInfo(Effect effect) { return infos[std::size_t(effect) - 1]; }

gdi::LogFont builtInFont()
{
    gdi::LogFont f;
    f.height = 25;
    f.weight = 400;
    f.charSet = 0;
    f.pitchAndFamily = 0x20;
    f.faceName = QStringLiteral("Arial");
    return f;
}

gdi::LogFont logFontOf(const StoredFont& font)
{
    // The stored size is in ten-thousandths of a point, so 120000 becomes 12.0 points.
    return gdi::fontFromPoints(font.name, font.size / 10000.0, font.weight, font.style & com::kFontItalic,
                               font.style & com::kFontUnderline, font.style & com::kFontStrikethrough,
                               std::uint8_t(font.charSet));
}

std::int16_t clampShadowLength(std::int16_t length)
{
    if (length > 20)
        return 20;
    // A length of 0 is kept, so the shadow loop draws no copies and only the foreground appears.
    if (length < 0)
        return 5;
    return length;
}

void DrawTextPasses(Effect effect, gdi::EffectSurface& surface, const gdi::Rect& bounds, PaintState& state)
{
    const QString text = state.text;
    surface.selectFont(state.font);
    surface.setBackgroundMode(gdi::BackgroundMode::Transparent);
    const Inks inks{surface.translateColour(state.foreColor), surface.translateColour(state.backColor)};
    const int x = bounds.left;
    const int y = bounds.top;

    switch (effect) {
    case Effect::Shadow: {
        // The clamped value is written back so the caller sees what was actually drawn.
        state.shadowLength = clampShadowLength(state.shadowLength);
        int sx = 1, sy = 1;
        // Direction 2 and any unrecognised value keep (1, 1), down and right; y grows downward, so
        // 1 is up-right.
        switch (state.shadowDirection) {
        case 1:
            sx = 1;
            sy = -1;
            break;
        case 3:
            sx = -1;
            sy = -1;
            break;
        case 4:
            sx = -1;
            sy = 1;
            break;
        default: break;
        }
        // Copy i is offset i pixels along the direction, starting under the text. For example,
        // length 3 and direction 3 draw back-colour copies at (x, y), (x-1, y-1) and (x-2, y-2);
        // the fore copy then covers the first one.
        for (int i = 0; i < state.shadowLength; ++i)
            drawCopy(surface, inks.back, x + sx * i, y + sy * i, text);
        drawCopy(surface, inks.fore, x, y, text);
        break;
    }
    case Effect::Outline:
    // SemiTransparent shares the outline passes; it differs only by the lightened background that
    // RenderEffect draws first.
    case Effect::SemiTransparent: drawPasses(surface, outlinePasses, x, y, inks, text); break;
    case Effect::Convex: drawPasses(surface, convexPasses, x, y, inks, text); break;
    case Effect::Concave: drawPasses(surface, concavePasses, x, y, inks, text); break;
    }
}

void RenderEffect(Effect effect, gdi::EffectSurface& surface, const gdi::Rect& bounds, PaintState& state)
{
    // The lightening must come first so that the text copies drawn afterwards are not lightened.
    if (effect == Effect::SemiTransparent)
        DrawSemiTransparentBackground(surface, bounds);
    DrawTextPasses(effect, surface, bounds, state);
}

void DrawSemiTransparentBackground(gdi::EffectSurface& surface, const gdi::Rect& bounds)
{
    const int w = bounds.width();
    const int h = bounds.height();
    if (w <= 0 || h <= 0)
        return;
    // If no raster can be made, the background is left unchanged.
    gdi::OffscreenRaster raster = surface.createRaster(w, h);
    if (raster.isNull())
        return;
    // Copy in, mix and copy back a band of rows at a time, while the band
    // is still in the cache: the same pixels as doing each step over the
    // whole rectangle, and less traffic to memory on a large control.
    constexpr int band = 16;
    for (int r0 = 0; r0 < h; r0 += band) {
        // The last band may be shorter: with h = 40 the bands are 16, 16 and 8 rows.
        const int n = std::min(band, h - r0);
        // A band that cannot be read is skipped, so it is neither mixed nor written back.
        if (!surface.copyToRaster(bounds.left, bounds.top + r0, w, n, raster, 0, r0))
            continue;
        // (v + 255) / 2 == 127 + (v >> 1) + (v & 1) for each byte; no byte
        // carries into the next, and the unused top byte stays 0xFF.
        for (int r = r0; r < r0 + n; ++r)
            for (std::uint32_t& p : raster.row(r))
                p = ((p >> 1) & 0x7F7F7F7F) + (p & 0x01010101) + 0x7F7F7F7F;
        // This writes the band back after all its rows are mixed. For example, a component of 64
        // has become 32 + 0 + 127 = 159, and 255 stays 127 + 1 + 127 = 255.
        surface.copyFromRaster(raster, 0, r0, w, n, bounds.left, bounds.top + r0);
    }
}

} // namespace karvo
