// The blinking indicator light: bright red when lit, dark red when unlit, no
// caption. It blinks for as long as it is visible. Screen readers hear what it
// warns of and whether it is lit (shown) or not.
#pragma once

#include <QTimer>
#include <QWidget>

namespace ui {

class IndicatorLight : public QWidget {
    Q_OBJECT
public:
    static constexpr int blinkMilliseconds = 500;
    static inline const QColor litColor{255, 0, 0};
    static inline const QColor unlitColor{128, 0, 0};

    explicit IndicatorLight(QWidget* parent = nullptr);
    bool isLit() const { return lit_; }
    bool isBlinking() const { return blink_.isActive(); }
    QColor currentColor() const { return lit_ ? litColor : unlitColor; }

    // What the light warns of, for its accessible name: "<warning>, lit" while
    // it is shown, "<warning>, not lit" while hidden.
    void setWarning(const QString& warning);
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void toggle();
    void nameState();

    QTimer blink_;
    bool lit_ = true;
    QString warning_;
};

} // namespace ui
