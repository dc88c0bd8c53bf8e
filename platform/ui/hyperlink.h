// The hyperlink label: holds a web address and, when asked or clicked, opens it
// in the user's browser.
#pragma once

#include <QLabel>
#include <QUrl>

namespace ui {

class Hyperlink : public QLabel {
    Q_OBJECT
public:
    explicit Hyperlink(QWidget* parent = nullptr);
    QUrl address() const { return address_; }
    void setAddress(const QUrl& address);
    // False when no browser could be asked to open the address.
    bool follow();

private:
    QUrl address_;
};

} // namespace ui
