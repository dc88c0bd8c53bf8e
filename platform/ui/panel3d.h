// The three-dimensional panel: a raised frame with a centred caption in its
// own font. Other widgets may be placed inside it.
#pragma once

#include <QFrame>

namespace ui {

class Panel3D : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    explicit Panel3D(const QString& caption = {}, QWidget* parent = nullptr);
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    // Where the caption stands; centred unless set.
    void setCaptionAlignment(Qt::Alignment alignment);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    Qt::Alignment alignment_ = Qt::AlignCenter;
};

} // namespace ui
