// Karvo5's paint over a 1000 x 100 rectangle, side by side with the same
// paint whose lightening reads and writes every pixel through
// QImage::pixel and QImage::setPixel. Both must leave identical pixels;
// the run stops before measuring if they do not.
#include "karvo/effects.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int width = 1000;
constexpr int height = 100;
// Covers the whole image, so both paints touch every pixel.
const gdi::Rect bounds{0, 0, width, height};

QImage background()
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, (y * 2) % 256, (x + y) % 256));
    return image;
}

karvo::PaintState karvo5State()
{
    // Text, colours and font come from the effect's defaults, the same for both paints.
    const karvo::EffectInfo& info = karvo::effectInfo(karvo::Effect::SemiTransparent);
    karvo::PaintState s;
    s.text = QString::fromLatin1(info.name);
    s.foreColor = info.defaultForeColor;
    s.backColor = info.defaultBackColor;
    s.font = karvo::builtInFont();
    return s;
}

void paintKarvo5(QImage& image, karvo::PaintState& state)
{
    gdi::EffectSurface surface(image);
    karvo::RenderEffect(karvo::Effect::SemiTransparent, surface, bounds, state);
}

// The lightening done the slow way: a copy of the rectangle, every pixel
// read and written through QImage, and the copy drawn back.
void paintKarvo5PixelByPixel(QImage& image, karvo::PaintState& state)
{
    // The lightening works on a copy of the rectangle, not in place.
    QImage raster = image.copy(bounds.left, bounds.top, bounds.width(), bounds.height());
    for (int r = 0; r < raster.height(); ++r)
        for (int c = 0; c < raster.width(); ++c) {
            const QRgb p = raster.pixel(c, r);
            // Each channel moves halfway to white with integer division: (200, 50, 0) becomes
            // (227, 152, 127).
            raster.setPixel(c, r, qRgb((qRed(p) + 255) / 2, (qGreen(p) + 255) / 2, (qBlue(p) + 255) / 2));
        }
    {
        QPainter painter(&image);
        // Source mode replaces the rectangle's pixels with the copy's rather than blending them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(bounds.left, bounds.top, raster);
    }
    gdi::EffectSurface surface(image);
    karvo::DrawTextPasses(karvo::Effect::SemiTransparent, surface, bounds, state);
}

void checkSamePixels()
{
    QImage fast = background();
    QImage slow = background();
    // Separate states, because each paint takes its state by non-const reference.
    karvo::PaintState a = karvo5State(), b = karvo5State();
    paintKarvo5(fast, a);
    paintKarvo5PixelByPixel(slow, b);
    // QImage equality compares pixel data, so a single differing pixel stops the run.
    if (fast != slow) {
        std::fprintf(stderr, "the two paints leave different pixels\n");
        std::exit(1);
    }
}

void BM_Karvo5Paint(benchmark::State& st)
{
    // Not reset between iterations, so later iterations lighten an already lightened image. The
    // same holds for the pixel-by-pixel benchmark.
    QImage image = background();
    karvo::PaintState state = karvo5State();
    for (auto _ : st) {
        paintKarvo5(image, state);
        benchmark::DoNotOptimize(image.constBits());
    }
    // Each iteration counts one item per pixel: 1000 × 100 = 100,000.
    st.SetItemsProcessed(st.iterations() * width * height);
}
BENCHMARK(BM_Karvo5Paint)->Unit(benchmark::kMicrosecond);

void BM_Karvo5PaintPixelByPixel(benchmark::State& st)
{
    QImage image = background();
    karvo::PaintState state = karvo5State();
    for (auto _ : st) {
        paintKarvo5PixelByPixel(image, state);
        benchmark::DoNotOptimize(image.constBits());
    }
    st.SetItemsProcessed(st.iterations() * width * height);
}
BENCHMARK(BM_Karvo5PaintPixelByPixel)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Runs before the benchmark library starts, so a mismatch exits before any measurement.
    checkSamePixels();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
