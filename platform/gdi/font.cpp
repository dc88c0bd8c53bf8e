/*
 * Converts logical font descriptions into QFont objects. fontFromPoints turns a point size into a
 * negative em height at 96 pixels per inch. toQFont maps face, style hint, weight, style flags and
 * size onto a QFont, after installFaceSubstitutions has registered fallback faces once per
 * process. A positive height is measured against the face's own ascent-plus-descent ratio. A
 * positive width becomes a stretch percentage of the average character width.
 */
#include "gdi/font.h"

#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>

#include <cmath>
#include <mutex>

namespace gdi {

LogFont fontFromPoints(const QString& face, double points, int weight, bool italic, bool underline, bool strikeOut,
                       std::uint8_t charSet)
{
    LogFont f;
    // For example, 12 points gives 12 * 96 / 72 = 16, stored as -16, an em height of 16 pixels.
    f.height = -int(std::lround(points * 96.0 / 72.0));
    f.weight = weight;
    f.italic = italic;
    f.underline = underline;
    f.strikeOut = strikeOut;
    f.charSet = charSet;
    f.faceName = face;
    return f;
}

void installFaceSubstitutions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const QStringList sans{"Liberation Sans", "Arimo", "DejaVu Sans"};
        QFont::insertSubstitutions("Arial", sans);
        QFont::insertSubstitutions("MS Sans Serif", sans);
        QFont::insertSubstitutions("Microsoft Sans Serif", sans);
        QFont::insertSubstitutions("Tahoma", sans);
        QFont::insertSubstitutions("Courier New", {"Liberation Mono", "Cousine", "DejaVu Sans Mono"});
    });
}

namespace {

QFont::StyleHint styleHintOf(std::uint8_t pitchAndFamily)
{
    switch (pitchAndFamily & 0xF0) {
    case 0x10: return QFont::Serif;      // Roman
    case 0x20: return QFont::SansSerif;  // Swiss
    case 0x30: return QFont::Monospace;  // Modern
    case 0x40: return QFont::Cursive;    // Script
    case 0x50: return QFont::Decorative; // Decorative
    default: return QFont::AnyStyle;
    }
}

// Em size in pixels that gives the face a cell (ascent + descent) of `cell` pixels.
int emForCellHeight(QFont font, int cell)
{
    constexpr int reference = 1000;
    font.setPixelSize(reference);
    QFontMetricsF m(font);
    // The face is measured at 1000 pixels so that rounding in the metrics hardly matters. An
    // ascent plus descent of 1150 gives a ratio of 1.15, so a 23-pixel cell asks for an em of 20.
    const double ratio = (m.ascent() + m.descent()) / reference;
    if (ratio <= 0)
        return cell;
    return std::max(1, int(std::lround(cell / ratio)));
}

} // namespace

QFont toQFont(const LogFont& lf)
{
    installFaceSubstitutions();
    QFont font(lf.faceName.isEmpty() ? QStringLiteral("Arial") : lf.faceName);
    font.setStyleHint(styleHintOf(lf.pitchAndFamily), lf.quality >= 4 ? QFont::PreferAntialias : QFont::NoAntialias);
    // Weight 0 means normal (400), and any other value is clamped to 1..1000.
    font.setWeight(QFont::Weight(std::clamp(lf.weight == 0 ? 400 : lf.weight, 1, 1000)));
    font.setItalic(lf.italic);
    font.setUnderline(lf.underline);
    font.setStrikeOut(lf.strikeOut);
    // Text drawn with the Windows calls is not kerned.
    font.setKerning(false);
    if (lf.height > 0)
        font.setPixelSize(emForCellHeight(font, lf.height));
    else if (lf.height < 0)
        font.setPixelSize(-lf.height);
    else
        font.setPixelSize(16);
    if (lf.width > 0) {
        QFontMetricsF m(font);
        const double natural = m.averageCharWidth();
        if (natural > 0)
            font.setStretch(std::clamp(int(std::lround(100.0 * lf.width / natural)), 1, 4000));
    }
    return font;
}

} // namespace gdi
