// The main window: the food list with its two searches and the analysis of
// the current food, the meal of a date and slot with its totals and lights,
// and the program's commands. Its controls are named children (objectName is
// the control's name); each handler is named after its control and event.
#pragma once

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class FoodListModel;
namespace store {
class Status;
}
class dietadd;
class dietrept;
class dietfix;
class GoalsDialog;
class TrendsWindow;
struct dietmod;

namespace ui {
class Button3D;
class Clock;
class ControlWidget;
class Dialogs;
class HelpViewer;
class Hyperlink;
class IndicatorLight;
class MonthCalendar;
class Panel3D;
} // namespace ui

class Reze final : public QWidget {
    Q_OBJECT
public:
    Reze(dietmod& state, ui::Dialogs& dialogs, const ui::Clock& clock, QWidget* parent = nullptr);
    ~Reze() override;

    // Start-up: shows the window at once, then loads the data. A step that
    // fails is skipped without a message.
    void form_load();
    // Runs when the window is first shown and whenever it is in front again
    // after another window of the program closed.
    void form_activate();

    // The food list's model, for the food commands of the other windows.
    FoodListModel& foodList() { return *foodModel_; }
    // Rebuilds the food list with both search terms.
    void makelist();

public slots:
    // The trends of the days up to the date on the calendar (Ctrl+T).
    void trendscmd_click();
    // The daily goals.
    void goalscmd_click();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void tellWhyNothingCanBeSaved(const store::Status& opened);
    void makecombo();
    void makelist2();
    // Selecting an entry from the program counts as a click on it.
    void selectFood(int row);
    // The position of the selected food list entry; -1 when none is.
    int selectedRow() const;
    // Reads reze.dat again when another program changed it, and then shows
    // the foods as they are now, keeping the current food when it is there.
    void noticeChangedFoods();
    void openEditor();
    QDate mealDate() const;
    int mealSlot() const;
    // The status line under the window and the commands of the trends
    // window and the goals.
    void buildTrendsCommands();
    // The chosen day's totals against the goals in the status line, and the
    // days with entries in bold on the calendar.
    void showDayStatus();
    // Bold for the days with entries among those the calendar shows.
    void markDaysWithEntries();

    void Timer1_timer();
    void Combo1_click();
    void MonthView1_dateclick();
    void addselcmd_click();
    void deletemealitemcmd_click();
    void searchtxt_change();
    void gocmd_click();
    void clearincrcmd_click();
    void clearcmd_click();
    void helpsearchcmd_click();
    void helpsearch2cmd_click();
    void List1_click();
    void List1_dblclick();
    void addcmd_click();
    void editcmd_click();
    void deletecmd_click();
    void saveasfoodcmd_click();
    void nuteinfocmd_click();
    void websitecmd_click();
    void reportcmd_click();
    void quitcmd_click();
    void importfoodscmd_click();

    dietmod& dm_;
    ui::Dialogs& dialogs_;
    const ui::Clock& clock_;
    FoodListModel* foodModel_ = nullptr;
    bool mealShownEmpty_ = true;
    bool activatePending_ = true;

    QListView* List1 = nullptr;
    QLineEdit* searchtxt = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* gocmd = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QLabel* Label1 = nullptr;
    ui::MonthCalendar* MonthView1 = nullptr;
    QLineEdit* datetxt = nullptr;
    QComboBox* Combo1 = nullptr;
    QListWidget* List2 = nullptr;
    QLabel* fatlbl = nullptr;
    QLabel* carblbl = nullptr;
    QLabel* prolbl = nullptr;
    QLabel* callbl = nullptr;
    QLabel* fatcallbl = nullptr;
    QLabel* fatpclbl = nullptr;
    ui::IndicatorLight* LED1 = nullptr;
    ui::IndicatorLight* LED2 = nullptr;
    ui::Panel3D* SSPanel2 = nullptr;
    QTimer* Timer1 = nullptr;
    ui::ControlWidget* Karvo41 = nullptr;
    ui::ControlWidget* Karvo42 = nullptr;
    ui::ControlWidget* Karvo43 = nullptr;
    ui::Hyperlink* FreeLink1 = nullptr;
    QStatusBar* statusline = nullptr;
    QLabel* daylbl = nullptr;

    // The windows the commands opened last; the next opening discards one.
    std::unique_ptr<dietadd> editor_;
    std::unique_ptr<dietrept> report_;
    std::unique_ptr<dietfix> import_;
    std::unique_ptr<ui::HelpViewer> nutrientFacts_;
    std::unique_ptr<TrendsWindow> trends_;
    std::unique_ptr<GoalsDialog> goals_;
};
