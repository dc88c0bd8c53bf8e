// A window that the main window opens: the food entry editor, the history
// report and the import window. It does not block the program, but while it
// is open the main window takes no input. Closing it, by its own Close button,
// by Escape or by the window manager, enables the main window again and hides
// it.
#pragma once

#include <QWidget>

class ChildWindow : public QWidget {
    Q_OBJECT
public:
    // The window has no parent widget: a disabled parent would disable it too.
    explicit ChildWindow(QWidget* mainWindow);

    // Disables the main window and shows this one in front.
    void open();

protected:
    // What the window's Close button does; by default it just closes.
    virtual void closeRequested() { finish(); }
    // Enables the main window, hides this one and gives the main window the
    // focus again.
    void finish();

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    QWidget* mainWindow() const { return mainWindow_; }

private:
    QWidget* mainWindow_;
};
