// The Goals dialog: the four daily goals, each a number above 0 or empty for
// none. OK writes the goals that were changed to goals.conf and closes; a
// value that is no goal is refused with a message and the dialog stays open.
#pragma once

#include "childwindow.h"

#include "store/goals.h"

#include <functional>

class QLineEdit;
struct dietmod;

namespace ui {
class Dialogs;
}

class GoalsDialog final : public ChildWindow {
    Q_OBJECT
public:
    // `saved` runs after OK has written the goals.
    GoalsDialog(dietmod& state, ui::Dialogs& dialogs, std::function<void()> saved, QWidget* mainWindow);
    ~GoalsDialog() override;

    // Reads goals.conf and shows the dialog over the main window.
    void form_load();

protected:
    void closeRequested() override { cancelcmd_click(); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    void okcmd_click();
    void cancelcmd_click() { finish(); }

    dietmod& dm_;
    ui::Dialogs& dialogs_;
    std::function<void()> saved_;
    store::Goals shown_;
    std::array<QLineEdit*, store::kGoals.size()> boxes_{};
};
