#include "ui/button3d.h"

#include <QPixmap>

namespace ui {

Button3D::Button3D(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    // Command buttons of this kind never take Enter from a text box.
    setAutoDefault(false);
}

void Button3D::setPicture(const QPixmap& picture)
{
    setIcon(QIcon(picture));
    setIconSize(picture.size());
}

} // namespace ui
