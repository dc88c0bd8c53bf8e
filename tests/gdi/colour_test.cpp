#include "gdi/colour.h"

#include <gtest/gtest.h>

namespace {

QPalette distinctPalette()
{
    QPalette p;
    p.setColor(QPalette::Active, QPalette::Button, QColor(10, 20, 30));
    p.setColor(QPalette::Active, QPalette::ButtonText, QColor(40, 50, 60));
    p.setColor(QPalette::Active, QPalette::Highlight, QColor(70, 80, 90));
    return p;
}

struct Case {
    std::uint32_t ole;
    std::optional<gdi::ColorRef> expected;
};

TEST(TranslateColour, DirectAndSystemColours)
{
    const Case cases[] = {
        {0x00000000, 0x00000000},           {0x000000C0, 0x000000C0}, // dark red stays as given
        {0x00FF00FF, 0x00FF00FF},           {0x02123456, 0x00123456}, // palette-relative: its RGB part
        {0x8000000F, gdi::rgb(10, 20, 30)},                           // button face
        {0x80000012, gdi::rgb(40, 50, 60)},                           // button text
        {0x8000000D, gdi::rgb(70, 80, 90)},                           // highlight
        {0x80000019, std::nullopt},                                   // index 25 names no colour
        {0x8000001F, std::nullopt},                                   // past the last index
        {0x8000010F, std::nullopt},                                   // stray bits above the index
        {0x01000003, std::nullopt},                                   // palette index without a palette
        {0xFF000000, std::nullopt},
    };
    const QPalette palette = distinctPalette();
    for (const Case& c : cases)
        EXPECT_EQ(gdi::translateColour(c.ole, palette), c.expected) << std::hex << c.ole;
}

TEST(TranslateColour, ConvertsBetweenColorRefAndQRgb)
{
    EXPECT_EQ(gdi::toQRgb(gdi::rgb(255, 0, 0)), qRgb(255, 0, 0));
    EXPECT_EQ(gdi::fromQRgb(qRgb(1, 2, 3)), 0x00030201u);
}

} // namespace
