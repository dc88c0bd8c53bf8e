/*
 * Checks that karvo::toolboxBitmap gives, for ids 1 to 5, five different 16x15 images of at most
 * 16 colours, each using at least three colours, and a null image for ids 0 and 6 just outside
 * that range.
 */
#include "karvo/toolbox_bitmaps.h"

#include <gtest/gtest.h>

#include <set>

TEST(ToolboxBitmaps, FiveDistinctPicturesOf16By15In16Colours)
{
    std::set<QByteArray> seen;
    for (int id = 1; id <= 5; ++id) {
        const QImage image = karvo::toolboxBitmap(id);
        ASSERT_EQ(image.size(), QSize(16, 15)) << id;
        EXPECT_LE(image.colorCount(), 16);
        std::set<QRgb> used;
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x)
                used.insert(image.pixel(x, y));
        EXPECT_GE(used.size(), 3u) << "picture " << id << " is not blank";
        seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_TRUE(karvo::toolboxBitmap(0).isNull());
    EXPECT_TRUE(karvo::toolboxBitmap(6).isNull());
}
