// The state the program's windows share for as long as the program runs.
#pragma once

#include "store/changes.h"
#include "store/fooddatabase.h"
#include "store/mealstore.h"

#include <QString>

struct dietmod {
    // Everything lives in `directory`, normally the working directory.
    explicit dietmod(const QString& directory = QStringLiteral(".")) : directory(directory), meals(directory)
    {
        foods.recordChangesIn(&changes);
        meals.recordChangesIn(&changes);
    }
    dietmod(const dietmod&) = delete;
    dietmod& operator=(const dietmod&) = delete;

    QString directory;

    // Every change the windows make to the files, for undo and redo.
    store::ChangeLog changes;

    // The one open handle on reze.dat; its foodcount() is the record count.
    store::FoodDatabase foods;
    // The meal files, and the meal on show: its mealfile() names its date
    // and slot.
    store::MealStore meals;
    store::MealId mealShown;

    // Record number of the current food, the last one clicked in the food
    // list; below 1 while none has been chosen.
    int curfood = 0;
    // The two search terms, trimmed and in upper case; empty is no filter.
    QString incrterm;
    QString strterm;

    // Set at the end of start-up; until then the meal area ignores its events.
    bool ready = false;

    // Set to 1 by the commands that open the editor (new food, edit) and the
    // import window; read and cleared when the main window is active again.
    int newfood = 0;
    int editfood = 0;
    int importopen = 0;
    // Food list position to select when the main window is active again.
    int listpos = 0;
};
