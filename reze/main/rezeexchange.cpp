// The main window's commands that move foods and meals to and from CSV
// files. Each is an action of the window, so that a menu can carry it.
#include "reze.h"

#include "csvfiles.h"
#include "dietmod.h"
#include "foodimportpreview.h"
#include "mealsexport.h"

#include <QAction>

void Reze::addExchangeActions()
{
    const auto add = [this](const char* name, const QString& text, void (Reze::*slot)()) {
        auto* action = new QAction(text, this);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    add("exportfoodsaction", QStringLiteral("Export Foods..."), &Reze::exportfoodscmd_click);
    add("exportmealsaction", QStringLiteral("Export Meals..."), &Reze::exportmealscmd_click);
    add("importcsvaction", QStringLiteral("Import Foods from CSV..."), &Reze::importcsvcmd_click);
}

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
