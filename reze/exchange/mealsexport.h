// Export Meals: the range of days whose meals are written to a CSV file, one
// row per meal entry. Its controls are named children; each handler is named
// after its control and event.
#pragma once

#include "childwindow.h"

class QDateEdit;
class QPushButton;
struct dietmod;

namespace ui {
class Clock;
class Dialogs;
} // namespace ui

class MealsExport final : public ChildWindow {
    Q_OBJECT
public:
    MealsExport(dietmod& state, ui::Dialogs& dialogs, const ui::Clock& clock, QWidget* mainWindow);
    ~MealsExport() override;

    // Shows the window with the last 30 days chosen, disabling the main
    // window.
    void form_load();

protected:
    void closeRequested() override { closecmd_click(); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void exportcmd_click();
    void closecmd_click();

    dietmod& dm_;
    ui::Dialogs& dialogs_;
    const ui::Clock& clock_;

    QDateEdit* fromdate = nullptr;
    QDateEdit* todate = nullptr;
    QPushButton* exportcmd = nullptr;
    QPushButton* closecmd = nullptr;
};
