// The main window: the food list with its two searches and the analysis of
// the current food, the meal of a date and slot with its totals and lights,
// and the program's commands. Its controls are named children (objectName is
// the control's name); each handler is named after its control and event.
#pragma once

#include "store/records.h"

#include <QKeySequence>
#include <QList>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class QUndoStack;
class CopyMealDialog;
class EmptyFoodsHint;
class ShortcutsWindow;
class FoodListModel;
namespace store {
class Status;
struct FoodRecord;
struct MealId;
struct Step;
} // namespace store
class MealFileWatch;
class dietadd;
class dietrept;
class dietfix;
class GoalsDialog;
class TrendsWindow;
struct dietmod;
class FoodImportPreview;
class MealsExport;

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
    // Rebuilds the food list with both search terms; the current food stays
    // current, and highlighted, only when the list still shows it.
    void makelist();

public slots:
    // Foods and meals to and from CSV files (reze/exchange).
    void exportfoodscmd_click();
    void exportmealscmd_click();
    void importcsvcmd_click();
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
    // Reads the meal on show again, as another program may have changed it;
    // the selected entry stays selected when it is still there.
    void showMealAfresh();
    // Reads reze.dat again when another program changed it and finds the
    // current food again; true when it had changed.
    bool rereadFoods();
    void openEditor();
    QDate mealDate() const;
    int mealSlot() const;
    // The status line under the window and the commands of the trends
    // window and the goals.
    void buildDayStatus();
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
    void addToShownMeal(const store::FoodRecord& food);

    // The menu bar, the shortcuts and undo (commands.cpp).
    void buildCommands();
    QAction* command(QMenu* menu, const char* name, const QString& text, const QList<QKeySequence>& keys,
                     void (Reze::*slot)());
    void recordStep(const store::Step& step);
    void showAfterStep(const QString& refusal);
    void copymeal_click();
    void copyShownMealTo(const store::MealId& target);
    void recentfoods_show();
    void addRecentFood(const QByteArray& food);
    void findcmd_click();
    void stringsearch_click();
    void foodlist_click();
    void meallist_click();
    void printhistory_click();
    void shortcuts_click();
    void about_click();
    void showEmptyFoodsHint();

    dietmod& dm_;
    ui::Dialogs& dialogs_;
    const ui::Clock& clock_;
    FoodListModel* foodModel_ = nullptr;
    // The entries of the meal list as they were read: a removal names the
    // entry the person selected by these bytes.
    std::vector<store::MealRecord> mealShownRecords_;
    std::unique_ptr<MealFileWatch> mealWatch_;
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
    std::unique_ptr<MealsExport> mealsExport_;
    std::unique_ptr<FoodImportPreview> csvImport_;

    QMenuBar* menuBar_ = nullptr;
    QMenu* recentFoods_ = nullptr;
    QUndoStack* undoStack_ = nullptr;
    EmptyFoodsHint* emptyHint_ = nullptr;
    std::unique_ptr<CopyMealDialog> copyMeal_;
    std::unique_ptr<ShortcutsWindow> shortcuts_;
    std::unique_ptr<TrendsWindow> trends_;
    std::unique_ptr<GoalsDialog> goals_;
};
