// The program's pictures: its 32 x 32 icon and the small pictures of the
// command buttons, drawn rather than loaded so that nothing can be missing.
#pragma once

#include <QPixmap>

QPixmap programIcon();
QPixmap historyPicture();
QPixmap websitePicture();
QPixmap nutrientsPicture();
QPixmap quitPicture();
