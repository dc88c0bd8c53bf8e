/*
 * Tests a GDI-style drawing layer made of LogFont, EffectSurface, OffscreenRaster and TextMask.
 * LogFont converts to a QFont. EffectSurface draws text onto a QImage using a background mode,
 * colours and a clip, and copies blocks to and from an OffscreenRaster. TextMask renders text only
 * inside a given window. Each surface test fills an image, wraps it in an EffectSurface and sets
 * its state before drawing. It then reads the image pixels directly, mostly through the rectangle
 * inkBox returns for the image and its background colour. Some tests destroy the surface in an
 * inner block before they read the image.
 */
#include "gdi/effect_surface.h"
#include "gdi/text_mask.h"
#include "ink_box.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

// The alpha byte is 0xFF because QImage::pixel on a Format_RGB32 image reports every pixel as
// opaque, so this compares equal to a black pixel read back.
constexpr QRgb black = 0xFF000000;

gdi::LogFont arial25()
{
    gdi::LogFont f;
    f.height = 25;
    f.pitchAndFamily = 0x20;
    f.faceName = "Arial";
    return f;
}

// Format_RGB32 keeps pixel() results in the same opaque 0xFFrrggbb form as qRgb, so the tests can
// compare them exactly.
QImage filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(LogFont, NamedFacesResolveToInstalledMetricCompatibleFaces)
{
    // This depends on the fonts installed where the tests run: all three requested faces must
    // resolve to the same installed family.
    for (const char* face : {"Arial", "MS Sans Serif", "Tahoma"}) {
        gdi::LogFont f = arial25();
        f.faceName = face;
        EXPECT_EQ(QFontInfo(gdi::toQFont(f)).family(), "Liberation Sans") << face;
    }
}

TEST(LogFont, PositiveHeightIsTheCellHeightNegativeTheEmHeight)
{
    const QFont cell = gdi::toQFont(arial25());
    QFontMetrics m(cell);
    EXPECT_EQ(m.ascent() + m.descent(), 25);

    gdi::LogFont em = arial25();
    em.height = -13; // 9.75 points at 96 pixels per inch
    EXPECT_EQ(gdi::toQFont(em).pixelSize(), 13);
    // The point size becomes a negative em height at 96 pixels per inch, for example 18 × 96 / 72
    // = 24, so the height is -24.
    EXPECT_EQ(gdi::fontFromPoints("MS Sans Serif", 9.75, 400, false, false, false, 0).height, -13);
    EXPECT_EQ(gdi::fontFromPoints("MS Sans Serif", 18, 400, false, false, false, 0).height, -24);
}

TEST(EffectSurface, TextStartsAtTheTopLeftOfItsCharacterCell)
{
    QImage image = filled(200, 60, black);
    gdi::EffectSurface surface(image);
    surface.setBackgroundMode(gdi::BackgroundMode::Transparent);
    surface.selectFont(arial25());
    surface.setTextColour(gdi::rgb(255, 255, 255));
    // The cell of this 25-pixel-high font runs from (20, 10), so ink stays within rows 10 to 34.
    surface.drawText(20, 10, "Hg");

    const QRect ink = inkBox(image, black);
    ASSERT_FALSE(ink.isNull());
    // The cell runs from y = 10 for 25 rows; "H" rises close to its top and
    // "g" descends close to its bottom, and "H" starts at the cell's left.
    EXPECT_GE(ink.top(), 10);
    EXPECT_LE(ink.top(), 16);
    EXPECT_LT(ink.bottom(), 35);
    EXPECT_GE(ink.bottom(), 30);
    EXPECT_GE(ink.left(), 20);
    EXPECT_LE(ink.left(), 24);
}

TEST(EffectSurface, TransparentTextLeavesTheBackgroundOpaqueTextFillsTheCell)
{
    const QRgb grey = qRgb(50, 60, 70);
    for (auto mode : {gdi::BackgroundMode::Transparent, gdi::BackgroundMode::Opaque}) {
        QImage image = filled(200, 60, grey);
        {
            gdi::EffectSurface surface(image);
            surface.setBackgroundMode(mode);
            surface.setBackgroundColour(gdi::rgb(0, 0, 255));
            surface.selectFont(arial25());
            surface.setTextColour(gdi::rgb(255, 255, 0));
            surface.drawText(10, 10, "Text\nline");
        }

        // Only exact colour matches count, so anti-aliased edge pixels are excluded, which is why
        // the checks use loose thresholds.
        int blue = 0, yellow = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                blue += image.pixel(x, y) == qRgb(0, 0, 255);
                yellow += image.pixel(x, y) == qRgb(255, 255, 0);
            }
        EXPECT_GT(yellow, 50);
        if (mode == gdi::BackgroundMode::Transparent)
            EXPECT_EQ(blue, 0);
        else
            EXPECT_GT(blue, 500);
        // One line: nothing below the first character cell.
        EXPECT_LT(inkBox(image, grey).bottom(), 35);
    }
}

TEST(EffectSurface, BlockCopiesAreClippedToSurfaceAndRaster)
{
    QImage image(8, 6, QImage::Format_RGB32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, qRgb(x * 10, y * 10, 0));
    gdi::EffectSurface surface(image);

    gdi::OffscreenRaster raster = surface.createRaster(4, 4);
    ASSERT_FALSE(raster.isNull());
    raster.image().fill(black);
    // Half of the source lies left of the surface.
    ASSERT_TRUE(surface.copyToRaster(-2, 1, 4, 4, raster, 0, 0));
    // The source spans x = -2..1 and y = 1..4. Raster (2, 0) comes from image (0, 1), giving (0,
    // 10, 0), and raster (3, 3) comes from image (1, 4). Raster (1, 0) would come from x = -1,
    // which lies outside the image, so it keeps the black fill. Raster column 4 lies past the
    // 4-wide raster, so reading it gives nullopt.
    EXPECT_EQ(raster.pixel(2, 0), gdi::rgb(0, 10, 0));
    EXPECT_EQ(raster.pixel(3, 3), gdi::rgb(10, 40, 0));
    EXPECT_EQ(raster.pixel(1, 0), gdi::rgb(0, 0, 0));
    EXPECT_EQ(raster.pixel(4, 0), std::nullopt);

    raster.setPixel(0, 0, gdi::rgb(1, 2, 3));
    raster.setPixel(9, 9, gdi::rgb(1, 2, 3)); // ignored
    // The destination spans 6..9 by 4..7, but the image is 8×6, so only 6..7 by 4..5 is written.
    // Image (7, 5) takes raster (1, 1), which was left black by the earlier clipped copy.
    ASSERT_TRUE(surface.copyFromRaster(raster, 0, 0, 4, 4, 6, 4));
    EXPECT_EQ(image.pixel(6, 4), qRgb(1, 2, 3));
    EXPECT_EQ(image.pixel(7, 5), black);

    // A source entirely outside the surface returns false, and a raster with a zero or negative
    // side is null.
    EXPECT_FALSE(surface.copyToRaster(20, 20, 4, 4, raster, 0, 0));
    EXPECT_TRUE(surface.createRaster(0, 5).isNull());
    EXPECT_TRUE(surface.createRaster(5, -1).isNull());
}

TEST(EffectSurface, ClipLimitsTextAndCopies)
{
    QImage image = filled(100, 40, black);
    {
        gdi::EffectSurface surface(image);
        // The clip admits only x < 30. Both the text and the full-size raster copy must respect
        // it.
        surface.setClip({0, 0, 30, 40});
        surface.setBackgroundMode(gdi::BackgroundMode::Transparent);
        surface.selectFont(arial25());
        surface.setTextColour(gdi::rgb(255, 255, 255));
        surface.drawText(0, 0, "WWWWWW");
        gdi::OffscreenRaster raster = surface.createRaster(100, 40);
        raster.image().fill(qRgb(9, 9, 9));
        surface.copyFromRaster(raster, 0, 0, 100, 40, 0, 0);
    }
    EXPECT_EQ(image.pixel(29, 39), qRgb(9, 9, 9));
    // Pixel (29, 39) is the last corner inside the clip. The strip from x = 30 onward must still
    // be entirely black.
    EXPECT_EQ(inkBox(image.copy(30, 0, 70, 40), black), QRect());
}

TEST(EffectSurface, OtherImageFormatsAreTakenAsRgb32)
{
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(qRgb(200, 100, 50));
    gdi::EffectSurface surface(image);
    // The surface converts the image it is given in place, which shows it holds that image and not
    // a copy.
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    gdi::OffscreenRaster raster = surface.createRaster(1, 1);
    ASSERT_TRUE(surface.copyToRaster(5, 5, 1, 1, raster, 0, 0));
    EXPECT_EQ(raster.pixel(0, 0), gdi::rgb(200, 100, 50));
}

TEST(EffectSurface, DrawsInPlaceIntoMemoryItIsLent)
{
    std::vector<QRgb> pixels(40 * 30, 0xFF000000);
    for (auto format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        // The buffer is refilled for each format, so white pixels found after drawing can only
        // come from this pass writing straight into the lent memory.
        std::fill(pixels.begin(), pixels.end(), 0xFF000000);
        QImage lent(reinterpret_cast<uchar*>(pixels.data()), 40, 30, 40 * 4, format);
        {
            gdi::EffectSurface surface(lent);
            surface.setBackgroundMode(gdi::BackgroundMode::Transparent);
            surface.selectFont(arial25());
            surface.setTextColour(gdi::rgb(255, 255, 255));
            surface.drawText(2, 2, "W");
        }
        EXPECT_GT(std::count(pixels.begin(), pixels.end(), 0xFFFFFFFF), 20) << format;
    }
}

} // namespace

// A huge font costs what the window holds: a 2000-point line of 200
// characters renders only the part inside the surface, and that part has
// the same pixels as the whole line has there.
TEST(TextMask, RendersOnlyTheWindow)
{
    gdi::LogFont huge = arial25();
    // 2000 points × 96 / 72 is about 2666.7, which rounds to -2667.
    huge.height = -2667; // 2000 points
    const QRect window(0, 0, 200, 50);
    const gdi::TextMask big(gdi::toQFont(huge), QString(200, u'W'), window);
    // Only the part inside the 200×50 window is rendered, yet advance() still reports the width of
    // the whole line.
    EXPECT_TRUE(window.contains(big.rendered())) << big.rendered().width() << "x" << big.rendered().height();
    EXPECT_GT(big.advance(), 100000);

    const QFont font = gdi::toQFont(arial25());
    const gdi::TextMask whole(font, "WWWWWW");
    const QRect part(10, 5, 30, 20);
    const gdi::TextMask windowed(font, "WWWWWW", part);
    // A mask with no window serves any window, but a windowed mask refuses a window even one pixel
    // wider than its own. Stamping both through the same clip must give identical pixels.
    EXPECT_TRUE(whole.isFor(font, "WWWWWW", part));
    EXPECT_FALSE(windowed.isFor(font, "WWWWWW", part.adjusted(0, 0, 1, 0)));
    QImage a = filled(60, 40, black), b = filled(60, 40, black);
    whole.stamp(a, 3, 2, 0xFFFFFFFF, part.translated(3, 2));
    windowed.stamp(b, 3, 2, 0xFFFFFFFF, part.translated(3, 2));
    EXPECT_EQ(a, b);
    EXPECT_NE(inkBox(a, black), QRect());
}
