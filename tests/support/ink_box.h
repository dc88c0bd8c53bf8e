#pragma once
// What a drawing changed on a plain background.
#include <QImage>
#include <QRect>

// Bounding box of the pixels that differ from `background`.
inline QRect inkBox(const QImage& image, QRgb background)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}
