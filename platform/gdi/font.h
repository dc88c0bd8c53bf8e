// Logical fonts: a font described the way the Windows drawing calls describe
// one, and its Qt form.
#pragma once

#include <QFont>
#include <QString>

#include <cstdint>

namespace gdi {

struct LogFont {
    // Positive: character-cell height in pixels (ascent + descent);
    // negative: em height; 0: the face's default size.
    int height = 0;
    int width = 0; // 0 keeps the face's own aspect
    int escapement = 0;
    int orientation = 0;
    int weight = 400; // 0..1000, 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    // 0..3 (default, draft, proof, non-antialiased) draw crisp one-colour
    // glyphs, as the desktop did by default; 4 and up smooth them.
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    QString faceName;

    bool operator==(const LogFont&) const = default;
};

// The font of a font object: size in points at the screen's 96 pixels per
// inch, as an em height.
LogFont fontFromPoints(const QString& face, double points, int weight, bool italic, bool underline, bool strikeOut,
                       std::uint8_t charSet);

// Makes the faces that the stored windows name ("Arial", "MS Sans Serif",
// "Tahoma", "Courier New") resolve to installed metric-compatible faces.
// Idempotent; toQFont calls it.
void installFaceSubstitutions();

// The Qt font for a logical font; a positive height is resolved so that the
// face's ascent plus descent is that many pixels.
QFont toQFont(const LogFont& font);

} // namespace gdi
