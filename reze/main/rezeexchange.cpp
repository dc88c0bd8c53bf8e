// The main window's commands that move foods and meals to and from CSV
// files (File menu).
#include "reze.h"

#include "csvfiles.h"
#include "dietmod.h"
#include "foodimportpreview.h"
#include "mealsexport.h"

void Reze::exportfoodscmd_click() { exchange::exportFoods(dm_, dialogs_); }

void Reze::exportmealscmd_click()
{
    mealsExport_.reset();
    mealsExport_ = std::make_unique<MealsExport>(dm_, dialogs_, clock_, this);
    mealsExport_->form_load();
}

void Reze::importcsvcmd_click()
{
    std::optional<exchange::FoodTable> table = exchange::openFoodTable(dialogs_);
    if (!table)
        return;
    dm_.listpos = selectedRow();
    csvImport_.reset();
    csvImport_ = std::make_unique<FoodImportPreview>(dm_, dialogs_, std::move(*table), this);
    csvImport_->form_load();
}
