// The five effects drawn by the plain paint code, pixel by pixel.
#include "ink_box.h"
#include "karvo/effects.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using karvo::Effect;

constexpr QRgb black = 0xFF000000;
constexpr QRgb white = 0xFFFFFFFF;

// RGB32 image, 420 x 80 by default, filled with one colour.
QImage filled(QRgb colour, int w = 420, int h = 80)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// PaintState with the effect's default colours and the built-in font; the text defaults to
// "Karvo".
karvo::PaintState stateFor(Effect effect, const QString& text = "Karvo")
{
    const karvo::EffectInfo& info = karvo::effectInfo(effect);
    karvo::PaintState s;
    s.text = text;
    s.foreColor = info.defaultForeColor;
    s.backColor = info.defaultBackColor;
    s.font = karvo::builtInFont();
    return s;
}

// By the checks below, right and bottom are exclusive: the ink box of the full area is QRect(40,
// 30, 360, 40).
const gdi::Rect bounds{40, 30, 400, 70};

// The state is passed by non-const reference because RenderEffect writes a ShadowLength that it
// brought into range back into it.
QImage paint(Effect effect, karvo::PaintState& state, QRgb background)
{
    QImage image = filled(background);
    gdi::EffectSurface surface(image);
    karvo::RenderEffect(effect, surface, bounds, state);
    return image;
}

// One text copy as the table of each effect lists it.
struct Copy {
    int dx;
    int dy;
    gdi::ColorRef colour;
};

// Reference picture: each copy is drawn with a transparent background at bounds' top-left plus its
// offset, in list order, so later copies cover earlier ones.
QImage drawCopies(const std::vector<Copy>& copies, const QString& text, QRgb background)
{
    QImage image = filled(background);
    gdi::EffectSurface surface(image);
    surface.setBackgroundMode(gdi::BackgroundMode::Transparent);
    surface.selectFont(karvo::builtInFont());
    for (const Copy& c : copies) {
        surface.setTextColour(c.colour);
        surface.drawText(bounds.left + c.dx, bounds.top + c.dy, text);
    }
    return image;
}

TEST(RenderEffect, DrawsEachEffectsCopiesAtItsPointsInItsOrder)
{
    // Outline rings the foreground copy at (1, 1) with six back-colour copies. Convex draws white
    // at the top-left and black at the bottom-right, and Concave draws the reverse. Shadow draws
    // five back-colour copies down the diagonal, then the foreground copy at (0, 0).
    constexpr gdi::ColorRef W = 0xFFFFFF, K = 0, fore = 0x0000FF, back = 0xFF8000;
    struct Case {
        Effect effect;
        std::vector<Copy> copies;
    };
    const std::vector<Case> cases = {
        {Effect::Outline,
         {{0, 0, back}, {0, 1, back}, {0, 2, back}, {2, 0, back}, {2, 1, back}, {2, 2, back}, {1, 1, fore}}},
        {Effect::Convex, {{0, 0, W}, {0, 1, W}, {1, 0, W}, {2, 2, K}, {2, 1, K}, {1, 2, K}, {1, 1, fore}}},
        {Effect::Concave, {{2, 2, W}, {2, 1, W}, {1, 2, W}, {0, 0, K}, {0, 1, K}, {1, 0, K}, {1, 1, fore}}},
        {Effect::Shadow, {{0, 0, back}, {1, 1, back}, {2, 2, back}, {3, 3, back}, {4, 4, back}, {0, 0, fore}}},
    };
    for (const Case& c : cases) {
        // "Ag Wy" has ascenders, descenders and a space.
        karvo::PaintState s = stateFor(c.effect, "Ag Wy");
        s.foreColor = fore;
        s.backColor = back;
        const QRgb grey = qRgb(100, 100, 100);
        EXPECT_EQ(paint(c.effect, s, grey), drawCopies(c.copies, s.text, grey)) << karvo::effectInfo(c.effect).name;
    }
}

TEST(RenderEffect, ShadowLengthIsBroughtIntoRangeAndWrittenBack)
{
    karvo::PaintState face = stateFor(Effect::Shadow);
    face.shadowLength = 0;
    const QRect faceBox = inkBox(paint(Effect::Shadow, face, black), black);
    ASSERT_FALSE(faceBox.isNull());

    struct Case {
        std::int16_t length;
        int copies;
    };
    // Length 25 becomes 20, -3 becomes 5, and 0, 20, 1 and 7 stay as they are. A shadow of length
    // 0 still draws the face, so faceBox is not null.
    for (const Case c : {Case{25, 20}, Case{-3, 5}, Case{0, 0}, Case{20, 20}, Case{1, 1}, Case{7, 7}}) {
        karvo::PaintState s = stateFor(Effect::Shadow);
        s.shadowLength = c.length;
        const QRect box = inkBox(paint(Effect::Shadow, s, black), black);
        EXPECT_EQ(s.shadowLength, c.copies) << c.length;
        // Copy i lies i pixels down and right; the last one sets the extent.
        const int reach = std::max(c.copies - 1, 0);
        // Copies run down and right from the face, so the top-left is fixed and 7 copies make the
        // box 6 pixels wider and 6 taller.
        EXPECT_EQ(box.width(), faceBox.width() + reach) << c.length;
        EXPECT_EQ(box.height(), faceBox.height() + reach) << c.length;
        EXPECT_EQ(box.topLeft(), faceBox.topLeft()) << c.length;
    }
}

TEST(RenderEffect, ShadowDirectionPicksTheCornerTheShadowRunsTo)
{
    karvo::PaintState face = stateFor(Effect::Shadow);
    face.shadowLength = 0;
    const QRect f = inkBox(paint(Effect::Shadow, face, black), black);

    struct Case {
        std::int16_t direction;
        int dx;
        int dy;
    };
    // Directions 1 to 4 give up-right, down-right, up-left and down-left; out-of-range values 0, 5
    // and -1 fall back to down-right. Length 10 puts the farthest copy 9 pixels out.
    for (const Case c : {Case{1, 1, -1}, Case{2, 1, 1}, Case{3, -1, -1}, Case{4, -1, 1}, Case{0, 1, 1}, Case{5, 1, 1},
                         Case{-1, 1, 1}}) {
        karvo::PaintState s = stateFor(Effect::Shadow);
        s.shadowLength = 10;
        s.shadowDirection = c.direction;
        const QRect box = inkBox(paint(Effect::Shadow, s, black), black);
        EXPECT_EQ(box, f.united(f.translated(9 * c.dx, 9 * c.dy))) << c.direction;
    }
}

TEST(RenderEffect, ConvexAndConcaveIgnoreBackColor)
{
    // The two states differ only in BackColor.
    for (Effect e : {Effect::Convex, Effect::Concave}) {
        karvo::PaintState a = stateFor(e);
        karvo::PaintState b = stateFor(e);
        b.backColor = 0x00123456;
        EXPECT_EQ(paint(e, a, qRgb(0, 0, 128)), paint(e, b, qRgb(0, 0, 128)));
    }
}

TEST(RenderEffect, EmptyTextDrawsNothingButSemiTransparentStillLightens)
{
    for (int i = 1; i <= 5; ++i) {
        const auto e = Effect(i);
        karvo::PaintState s = stateFor(e, "");
        const QImage image = paint(e, s, black);
        if (e == Effect::SemiTransparent) {
            // Over black the bounds corner becomes 127, and the lightened area is exactly the
            // bounds.
            EXPECT_EQ(image.pixel(bounds.left, bounds.top), qRgb(127, 127, 127));
            EXPECT_EQ(inkBox(image, black), QRect(40, 30, 360, 40));
        } else {
            EXPECT_EQ(inkBox(image, black), QRect()) << i;
        }
    }
}

TEST(RenderEffect, SemiTransparentLightensOnlyItsRectangleHalfwayToWhite)
{
    karvo::PaintState s = stateFor(Effect::SemiTransparent);
    const QImage overBlack = paint(Effect::SemiTransparent, s, black);
    // The last pixel inside (399, 69) is lightened, while the pixel just past the right edge and
    // the pixel just left of the top-left corner stay black.
    EXPECT_EQ(overBlack.pixel(bounds.right - 1, bounds.bottom - 1), qRgb(127, 127, 127));
    EXPECT_EQ(overBlack.pixel(bounds.right, bounds.bottom - 1), black);
    EXPECT_EQ(overBlack.pixel(bounds.left - 1, bounds.top), black);
    const QImage overWhite = paint(Effect::SemiTransparent, s, white);
    EXPECT_EQ(overWhite.pixel(bounds.right - 1, bounds.bottom - 1), white);
}

TEST(DrawSemiTransparentBackground, MixesEachComponentHalfwayToWhite)
{
    struct Case {
        int v;
        int mixed;
    };
    // Each component becomes (v + 255) / 2, truncated: 0 gives 127, 1 gives 128, 2 gives 257 / 2 =
    // 128, 128 gives 191, 254 gives 254 and 255 gives 255. Green, at 255 - v, follows the same
    // formula.
    for (const Case c : {Case{0, 127}, Case{1, 128}, Case{2, 128}, Case{128, 191}, Case{254, 254}, Case{255, 255}}) {
        QImage image = filled(qRgb(c.v, 255 - c.v, c.v), 4, 3);
        gdi::EffectSurface surface(image);
        karvo::DrawSemiTransparentBackground(surface, {0, 0, 4, 3});
        EXPECT_EQ(image.pixel(3, 2), qRgb(c.mixed, (255 - c.v + 255) / 2, c.mixed)) << c.v;
    }
}

TEST(DrawSemiTransparentBackground, EmptyOrOutsideRectanglesChangeNothingPartialOnesTheirPart)
{
    // A zero-width rectangle, one whose bottom is above its top, and one wholly outside the 10 x
    // 10 image each leave it untouched.
    for (const gdi::Rect r : {gdi::Rect{5, 5, 5, 9}, gdi::Rect{5, 5, 9, 2}, gdi::Rect{50, 50, 60, 60}}) {
        QImage image = filled(black, 10, 10);
        gdi::EffectSurface surface(image);
        karvo::DrawSemiTransparentBackground(surface, r);
        EXPECT_EQ(inkBox(image, black), QRect());
    }
    QImage image = filled(black, 10, 10);
    gdi::EffectSurface surface(image);
    // {-5, -5, 3, 4} is clipped to the image, so only columns 0 to 2 and rows 0 to 3 change.
    karvo::DrawSemiTransparentBackground(surface, {-5, -5, 3, 4});
    EXPECT_EQ(inkBox(image, black), QRect(0, 0, 3, 4));
}

TEST(RenderEffect, OutlineDefaultForeColorIsTheButtonFace)
{
    QPalette palette;
    // Only the active Button colour is set. Outline's default foreground then draws in that
    // colour, and more than 50 pixels of it must appear.
    palette.setColor(QPalette::Active, QPalette::Button, QColor(11, 222, 33));
    karvo::PaintState s = stateFor(Effect::Outline, "HHH");
    QImage image = filled(black);
    {
        gdi::EffectSurface surface(image, palette);
        karvo::RenderEffect(Effect::Outline, surface, bounds, s);
    }
    int face = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            face += image.pixel(x, y) == qRgb(11, 222, 33);
    EXPECT_GT(face, 50);
}

TEST(RenderEffect, AColourThatNamesNothingLeavesItsCopiesUndrawn)
{
    karvo::PaintState s = stateFor(Effect::Outline);
    s.backColor = 0x80000019; // system colour index 25 does not exist
    s.foreColor = 0x000000FF;
    // Both background copies are skipped, leaving only the foreground copy at (1, 1).
    const QImage image = paint(Effect::Outline, s, black);
    EXPECT_EQ(image, drawCopies({{1, 1, 0x000000FF}}, s.text, black));
}

} // namespace
