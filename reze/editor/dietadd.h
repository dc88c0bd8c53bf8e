// The food entry editor: creates one food, or changes the current food, in
// the food database. New food opens it empty, Edit filled with the current
// food. Save writes the record at once; Close leaves without writing. A small
// tool multiplies or divides the four nutrients to match a new serving size.
#pragma once

#include "childwindow.h"
#include "store/records.h"

class QLineEdit;
struct dietmod;

namespace ui {
class ControlWidget;
class Dialogs;
class Hyperlink;
} // namespace ui

class dietadd final : public ChildWindow {
    Q_OBJECT
public:
    // The pages behind the two link buttons.
    static QUrl foodLabelsPage();
    static QUrl foodAnalysesPage();

    dietadd(dietmod& state, ui::Dialogs& dialogs, QWidget* mainWindow);
    ~dietadd() override;

    // Fills the boxes (empty for a new food, the current food for an edit)
    // and opens the window.
    void form_load();

    // 1 once one of the six fields changed since the window was filled.
    int changed() const { return changed_; }

protected:
    void closeRequested() override { quitcmd_click(); }

private:
    void buildControls();
    void blankfields();
    void fillfields();
    void field_change();
    // Multiplies the four nutrient boxes by `factor`, each cut to its box;
    // changes no box, and says why, when a result does not fit its box.
    bool scaleNutrients(double factor);
    // Multiplies the nutrients by `factor` once the user agrees to `question`,
    // then empties the tool's box `tool`.
    void useTool(QLineEdit* tool, const QString& question, double factor);
    void closeEditor();
    void follow(ui::Hyperlink* link);

    void gocmd_click();
    void go2cmd_click();
    void savecmd_click();
    void quitcmd_click();
    void SSCommand2_click();
    void SSCommand1_click();

    dietmod& dm_;
    ui::Dialogs& dialogs_;
    int changed_ = 0;
    // The record as read when an edit began: the one Save writes over.
    store::FoodRecord original_;

    QLineEdit* foodtxt = nullptr;
    QLineEdit* fattxt = nullptr;
    QLineEdit* carbtxt = nullptr;
    QLineEdit* protxt = nullptr;
    QLineEdit* caltxt = nullptr;
    QLineEdit* servingtxt = nullptr;
    QLineEdit* multtxt = nullptr;
    QLineEdit* divtxt = nullptr;
    ui::Hyperlink* FreeLink1 = nullptr;
    ui::Hyperlink* FreeLink2 = nullptr;
    ui::ControlWidget* Karvo41 = nullptr;
};
