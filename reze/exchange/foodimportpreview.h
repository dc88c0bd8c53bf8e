// The preview of a food table before it is imported: every row as it would
// be stored, each problem on its row. Import appends all the foods in one
// write, and is disabled, saying why, while any row has a problem. Its
// controls are named children; each handler is named after its control and
// event.
#pragma once

#include "childwindow.h"
#include "csvfiles.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class FoodCsvModel;
struct dietmod;

namespace ui {
class Dialogs;
}

class FoodImportPreview final : public ChildWindow {
    Q_OBJECT
public:
    FoodImportPreview(dietmod& state, ui::Dialogs& dialogs, exchange::FoodTable table, QWidget* mainWindow);
    ~FoodImportPreview() override;

    // Shows the window, disabling the main window.
    void form_load();

    // Why Import is disabled ("3 of 12 rows have problems: lines 4, 7
    // and 9."); empty when every row can be stored.
    static QString refusal(const store::FoodCsvImport& import);

protected:
    void closeRequested() override { closecmd_click(); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void importcmd_click();
    void closecmd_click();
    void problemsonlychk_toggled(bool only);

    dietmod& dm_;
    ui::Dialogs& dialogs_;
    exchange::FoodTable table_;
    FoodCsvModel* model_ = nullptr;
    QSortFilterProxyModel* shown_ = nullptr;

    QLabel* filelbl = nullptr;
    QCheckBox* problemsonlychk = nullptr;
    QTableView* rowsview = nullptr;
    QLabel* summarylbl = nullptr;
    QPushButton* importcmd = nullptr;
    QPushButton* closecmd = nullptr;
};
