// The import window: the reference food list with its two searches, from
// which the user copies foods into the food database, with a printed list of
// what was copied on request. Its controls are named children (objectName is
// the control's name); each handler is named after its control and event.
#pragma once

#include "childwindow.h"

#include "store/referencefoods.h"

#include <QDate>
#include <QStringList>
#include <QTime>

class QLabel;
class QLineEdit;
class QListView;
class FoodListModel;
struct dietmod;

namespace ui {
class Button3D;
class Clock;
class Dialogs;
} // namespace ui

class dietfix final : public ChildWindow {
    Q_OBJECT
public:
    dietfix(dietmod& state, ui::Dialogs& dialogs, const ui::Clock& clock, QWidget* mainWindow);
    ~dietfix() override;

    // Shows the window at once, disabling the main window, then reads the
    // reference file and lists it. A file that cannot be read is told to the
    // user and the window closes again.
    void form_load();

    // The text of the What's this? box.
    static QString whatsThisText();
    // The printed list of transferred foods: three empty lines, the heading
    // with the date and time, an empty line, then each name as stored.
    static QStringList transferredPage(const QStringList& names, const QDate& day, const QTime& time);

protected:
    void closeRequested() override { quitcmd_click(); }

private:
    void buildControls();
    void makelist();
    void printTransferred(const QStringList& names);

    void Text2_change();
    void gocmd_click();
    void clearcmd_click();
    void clear2cmd_click();
    void transfercmd_click();
    void whatsthiscmd_click();
    void quitcmd_click();

    dietmod& dm_;
    ui::Dialogs& dialogs_;
    const ui::Clock& clock_;
    store::ReferenceFoods reference_;
    FoodListModel* model_ = nullptr;
    // The two search terms, trimmed and in upper case; empty is no filter.
    QString incrterm_;
    QString strterm_;

    QListView* List1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label3 = nullptr;
};
