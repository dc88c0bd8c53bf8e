// The help viewer: a window of its own that shows one help page (HTML from a
// file or a Qt resource) with a Close button; Escape closes it too. It does
// not block the program.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace ui {

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Shows `page` ("qrc:/..." or a file) and brings the window to the front.
    // False when the page cannot be read; the window stays hidden then.
    bool showPage(const QUrl& page);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextBrowser* text_;
};

} // namespace ui
