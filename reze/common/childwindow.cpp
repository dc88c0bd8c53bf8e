#include "childwindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>

#include <algorithm>

ChildWindow::ChildWindow(QWidget* mainWindow) : QWidget(nullptr), mainWindow_(mainWindow)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void ChildWindow::open()
{
    if (mainWindow_) {
        mainWindow_->setEnabled(false);
        // Over the middle of the main window, as a dialog would open.
        QRect at = geometry();
        at.moveCenter(mainWindow_->frameGeometry().center());
        // A window larger than the main window stays on its screen.
        if (const QScreen* shown = mainWindow_->screen()) {
            const QRect room = shown->availableGeometry();
            at.moveLeft(std::max(room.left(), std::min(at.left(), room.right() + 1 - at.width())));
            at.moveTop(std::max(room.top(), std::min(at.top(), room.bottom() + 1 - at.height())));
        }
        move(at.topLeft());
    }
    show();
    raise();
    activateWindow();
}

void ChildWindow::finish()
{
    hide();
    if (mainWindow_) {
        mainWindow_->setEnabled(true);
        mainWindow_->activateWindow();
    }
}

void ChildWindow::closeEvent(QCloseEvent* event)
{
    // The window manager's close does what the Close button does; that may
    // keep the window open (a question answered No), so Qt must not hide it.
    event->ignore();
    closeRequested();
}

void ChildWindow::keyPressEvent(QKeyEvent* event)
{
    // A held key repeats: only a fresh press closes, so that Escape held to
    // close a message box does not close this window too.
    if (event->key() == Qt::Key_Escape) {
        if (!event->isAutoRepeat())
            closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}
