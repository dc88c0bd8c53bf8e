#include "karvo/toolbox_bitmaps.h"

#include <array>

namespace karvo {

namespace {

// The 16 colours of the pictures, by the letter that stands for each.
struct PaletteEntry {
    char key;
    QRgb colour;
};
constexpr std::array<PaletteEntry, 16> palette{{
    {'.', 0xFFC0C0C0}, // light grey: the toolbox background
    {'k', 0xFF000000},
    {'r', 0xFF800000},
    {'g', 0xFF008000},
    {'o', 0xFF808000},
    {'n', 0xFF000080},
    {'p', 0xFF800080},
    {'t', 0xFF008080},
    {'d', 0xFF808080},
    {'R', 0xFFFF0000},
    {'G', 0xFF00FF00},
    {'Y', 0xFFFFFF00},
    {'B', 0xFF0000FF},
    {'M', 0xFFFF00FF},
    {'C', 0xFF00FFFF},
    {'W', 0xFFFFFFFF},
}};

using Picture = std::array<const char*, 15>;

// A yellow "A" with a long blue shadow toward the lower right.
constexpr Picture shadowPicture{{
    "................",
    "......YY........",
    ".....YYYB.......",
    ".....YBYYB......",
    "....YYBBYYB.....",
    "....YB.BBYYB....",
    "...YYBBBBYYBB...",
    "...YYYYYYYYBBB..",
    "..YYBBBBBBYYBB..",
    "..YYB.....BYYBB.",
    ".YYB.......YYBB.",
    ".YYB.......BYYB.",
    "..BB........BBB.",
    "...B.........B..",
    "................",
}};

// A grey "A" outlined in magenta.
constexpr Picture outlinePicture{{
    "................",
    "......MMMM......",
    ".....MMddMM.....",
    ".....MdddMM.....",
    "....MMdMMdMM....",
    "....MddMMddM....",
    "...MMdMMMMdMM...",
    "...MddddddddM...",
    "..MMdMMMMMMdMM..",
    "..MddM....MddM..",
    ".MMdMM....MMdMM.",
    ".MddM......MddM.",
    ".MMMM......MMMM.",
    "................",
    "................",
}};

// A raised yellow "A": white above and left, black below and right.
constexpr Picture convexPicture{{
    "................",
    "......WW........",
    ".....WYYk.......",
    ".....WYYk.......",
    "....WYkWYk......",
    "....WYkWYk......",
    "...WYk..WYk.....",
    "...WYWWWWYk.....",
    "..WYYYYYYYYk....",
    "..WYkkkkkWYk....",
    ".WYk.....WYYk...",
    ".WYk......WYk...",
    "..kk.......kk...",
    "................",
    "................",
}};

// A sunken magenta "A": black above and left, white below and right.
constexpr Picture concavePicture{{
    "................",
    "......kk........",
    ".....kMMW.......",
    ".....kMMW.......",
    "....kMWkMW......",
    "....kMWkMW......",
    "...kMW..kMW.....",
    "...kMkkkkMW.....",
    "..kMMMMMMMMW....",
    "..kMWWWWWkMW....",
    ".kMW.....kMMW...",
    ".kMW......kMW...",
    "..WW.......WW...",
    "................",
    "................",
}};

// An outlined yellow "A" on a lightened band over a dark picture.
constexpr Picture semiTransparentPicture{{
    "nnnnnnnnnnnnnnnn",
    "nWWWWWgYYgWWWWWn",
    "nWWWWgYYYYgWWWWn",
    "nWWWWgYggYgWWWWn",
    "nWWWgYYggYYgWWWn",
    "nWWWgYgWWgYgWWWn",
    "nWWgYYggggYYgWWn",
    "nWWgYYYYYYYYgWWn",
    "nWgYYggggggYYgWn",
    "nWgYgWWWWWWgYgWn",
    "ngYYgWWWWWWgYYgn",
    "ngYgWWWWWWWWgYgn",
    "nWgWWWWWWWWWWgWn",
    "nWWWWWWWWWWWWWWn",
    "nnnnnnnnnnnnnnnn",
}};

constexpr std::array<const Picture*, 5> pictures{&shadowPicture, &outlinePicture, &convexPicture, &concavePicture,
                                                 &semiTransparentPicture};

int paletteIndex(char key)
{
    for (std::size_t i = 0; i < palette.size(); ++i)
        if (palette[i].key == key)
            return int(i);
    return 0;
}

} // namespace

QImage toolboxBitmap(int id)
{
    if (id < 1 || id > int(pictures.size()))
        return {};
    QImage image(toolboxBitmapWidth, toolboxBitmapHeight, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (const PaletteEntry& e : palette)
        colours.append(e.colour);
    image.setColorTable(colours);
    const Picture& picture = *pictures[std::size_t(id - 1)];
    for (int y = 0; y < toolboxBitmapHeight; ++y)
        for (int x = 0; x < toolboxBitmapWidth; ++x)
            image.setPixel(x, y, uint(paletteIndex(picture[std::size_t(y)][x])));
    return image;
}

} // namespace karvo
