// The three-dimensional command button: caption, font, picture, tool tip and
// click. The picture stands left of the caption; a caption too wide for the
// button breaks between words.
#pragma once

#include <QPushButton>

namespace ui {

class Button3D : public QPushButton {
    Q_OBJECT
public:
    explicit Button3D(const QString& caption, QWidget* parent = nullptr);
    void setPicture(const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace ui
