// The history report: what was eaten over a range of days, slot by slot,
// with the totals of the range; buttons choose the range (one to four weeks
// ending today, today, the day before or after) and print the list.
#pragma once

#include "childwindow.h"

class QLineEdit;
class QListView;
class QPushButton;
class QStringListModel;
struct dietmod;

namespace ui {
class Clock;
class ControlWidget;
class Dialogs;
} // namespace ui

class dietrept final : public ChildWindow {
    Q_OBJECT
public:
    dietrept(dietmod& state, ui::Dialogs& dialogs, const ui::Clock& clock, QWidget* mainWindow);
    ~dietrept() override;

    // Shows the window at once, then lists the week ending today.
    void form_load();

protected:
    void closeRequested() override { quitcmd_click(); }

private:
    void buildControls();
    // Builds the list from the dates in the From and To boxes.
    void makelist();
    // The week buttons: today and the `days` days before it.
    void showDaysBefore(int days);
    void moveDay(int days);

    void Command1_click() { showDaysBefore(7); }
    void Command2_click() { showDaysBefore(14); }
    void Command3_click() { showDaysBefore(21); }
    void Command4_click() { showDaysBefore(28); }
    void todaycmd_click();
    void nextcmd_click() { moveDay(1); }
    void prevcmd_click() { moveDay(-1); }
    void printcmd_click();
    void quitcmd_click();

    dietmod& dm_;
    ui::Dialogs& dialogs_;
    const ui::Clock& clock_;

    ui::ControlWidget* Karvo41 = nullptr;
    QPushButton* prevcmd = nullptr;
    QPushButton* nextcmd = nullptr;
    QLineEdit* fromtxt = nullptr;
    QLineEdit* totext = nullptr;
    QListView* List1 = nullptr;
    QStringListModel* lines_ = nullptr;
};
