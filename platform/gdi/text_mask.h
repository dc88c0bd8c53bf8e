// The pixels one line of text covers, rendered once and then stamped in a
// colour wherever a copy of the text goes. The effects draw the same text
// up to 21 times per paint; stamping runs of covered pixels is several
// times faster than having the raster engine draw the glyphs each time
// (its one-colour glyph path writes with uncached masked stores).
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace gdi {

class TextMask {
public:
    TextMask() = default;
    // Line breaks are drawn as blanks: the text is always one line. Only the
    // part of the line inside `window` (relative to the top-left corner of
    // the first character cell) is rendered, so that a huge font costs what
    // the surface it lands on holds, not what the whole line would.
    TextMask(const QFont& font, const QString& text, const QRect& window = everywhere());

    // The mask of a text in a font covering `window`, shared from a small
    // cache of the masks made last: a control paints the same text at every
    // paint.
    static std::shared_ptr<const TextMask> cached(const QFont& font, const QString& text,
                                                  const QRect& window = everywhere());

    bool isFor(const QFont& font, const QString& text, const QRect& window = everywhere()) const
    {
        return valid_ && text_ == text && font_ == font && (whole_ || window_.contains(window));
    }

    static QRect everywhere() { return QRect(QPoint(-(1 << 29), -(1 << 29)), QPoint(1 << 29, 1 << 29)); }

    // Width of the text cell (the advance of the whole line) and its height.
    int advance() const { return advance_; }
    int cellHeight() const { return cellHeight_; }
    // The part of the line that was rendered, relative to the cell.
    QRect rendered() const { return rendered_; }

    // Stamps the text in `colour` with the top-left corner of its first
    // character cell at (x, y), touching only pixels inside `clip`.
    void stamp(QImage& image, int x, int y, QRgb colour, const QRect& clip) const;

private:
    // A horizontal run of covered pixels, relative to the cell's top-left
    // corner. `alpha` indexes the coverage of each pixel, or is -1 when
    // every pixel is fully covered.
    struct Run {
        int y;
        int x;
        int length;
        int alpha;
    };

    QString text_;
    QFont font_;
    bool valid_ = false;
    QRect window_;       // the part rendered
    bool whole_ = false; // the whole line lies inside it
    QRect rendered_;
    int advance_ = 0;
    int cellHeight_ = 0;
    std::vector<Run> runs_;
    std::vector<std::uint8_t> coverage_;
};

} // namespace gdi
