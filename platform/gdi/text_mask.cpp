/*
 * Builds and applies run-length masks of rendered text. The constructor draws one line in white
 * onto a transparent image covering the part of the text's ink and cell inside a window. It then
 * records each horizontal run of touched pixels, keeping per-pixel coverage only for runs that are
 * not fully opaque. cached keeps the 32 most recently used masks behind a mutex and moves a hit to
 * the front. stamp writes a mask into a 32-bit image at an offset within a clip, filling opaque
 * runs and blending the rest by coverage.
 */
#include "gdi/text_mask.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>

namespace gdi {

TextMask::TextMask(const QFont& font, const QString& text, const QRect& window)
    : text_(text)
    , font_(font)
    , valid_(true)
    , window_(window)
{
    QString line = text;
    // Line breaks become spaces, so the text is measured and drawn as a single line.
    for (QChar& c : line)
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';

    const QFontMetrics m(font);
    advance_ = m.horizontalAdvance(line);
    cellHeight_ = m.height();
    // The ink may reach beyond the cell (overhangs, italics, underlines):
    // render the union of both, relative to the cell's top-left corner.
    const QRect ink = m.boundingRect(line).translated(0, m.ascent());
    // The area is widened by 2 pixels on every side beyond what the metrics report.
    const QRect lineArea = (ink | QRect(0, 0, advance_, cellHeight_)).adjusted(-2, -2, 2, 2);
    whole_ = window.contains(lineArea);
    const QRect area = lineArea & window;
    if (area.isEmpty())
        return;
    rendered_ = area;
    QImage mask(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (mask.isNull())
        return;
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QPoint(-area.left(), -area.top() + m.ascent()), line);
    }

    const int width = mask.width();
    const int height = mask.height();
    const uchar* bits = mask.constBits();
    const qsizetype stride = mask.bytesPerLine();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(bits + y * stride);
        int x = 0;
        while (x < width) {
            if (row[x] == 0) {
                ++x;
                continue;
            }
            const int start = x;
            bool full = true;
            while (x < width && row[x] != 0)
                full = full && qAlpha(row[x++]) == 255;
            // A run stores its row and start in cell coordinates. An alpha of -1 marks a fully
            // opaque run; otherwise alpha is the index of the run's first coverage byte.
            Run run{y + area.top(), start + area.left(), x - start, -1};
            if (!full) {
                run.alpha = int(coverage_.size());
                for (int i = start; i < x; ++i)
                    coverage_.push_back(std::uint8_t(qAlpha(row[i])));
            }
            runs_.push_back(run);
        }
    }
}

std::shared_ptr<const TextMask> TextMask::cached(const QFont& font, const QString& text, const QRect& window)
{
    constexpr std::size_t capacity = 32;
    static std::mutex lock;
    static std::deque<std::shared_ptr<const TextMask>> recent; // newest first
    {
        std::lock_guard guard(lock);
        for (auto it = recent.begin(); it != recent.end(); ++it)
            if ((*it)->isFor(font, text, window)) {
                auto mask = *it;
                recent.erase(it);
                recent.push_front(mask);
                return mask;
            }
    }
    // A margin around the window, so that the copies an effect draws a few
    // pixels apart share one mask.
    constexpr int margin = 64;
    // Rendering happens with the lock released. The new mask goes to the front, and the oldest is
    // dropped once there are more than 32.
    auto mask = std::make_shared<const TextMask>(font, text, window.adjusted(-margin, -margin, margin, margin));
    std::lock_guard guard(lock);
    recent.push_front(mask);
    if (recent.size() > capacity)
        recent.pop_back();
    return mask;
}

void TextMask::stamp(QImage& image, int x, int y, QRgb colour, const QRect& clip) const
{
    const QRect area = clip & image.rect();
    if (area.isEmpty())
        return;
    const QRgb opaque = colour | 0xFF000000;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (const Run& run : runs_) {
        const int row = y + run.y;
        if (row < area.top() || row > area.bottom())
            continue;
        const int from = std::max(x + run.x, area.left());
        const int to = std::min(x + run.x + run.length, area.right() + 1);
        if (from >= to)
            continue;
        auto* dst = reinterpret_cast<QRgb*>(bits + row * stride);
        if (run.alpha < 0) {
            std::fill(dst + from, dst + to, opaque);
            continue;
        }
        // Coverage bytes are indexed from the run's first pixel, so a clipped left edge skips from
        // - (x + run.x) of them.
        const std::uint8_t* a = coverage_.data() + run.alpha + (from - (x + run.x));
        for (int i = from; i < to; ++i, ++a) {
            const int k = *a;
            const QRgb d = dst[i];
            // Each channel is rounded to the nearest value. For example, k = 128 mixing 255 over 0
            // gives (255 * 128 + 127) / 255 = 128.
            auto mix = [k](int s, int t) { return (s * k + t * (255 - k) + 127) / 255; };
            // Premultiplied blending: an opaque destination stays opaque.
            dst[i] = qRgba(mix(qRed(opaque), qRed(d)), mix(qGreen(opaque), qGreen(d)), mix(qBlue(opaque), qBlue(d)),
                           mix(255, qAlpha(d)));
        }
    }
}

} // namespace gdi
