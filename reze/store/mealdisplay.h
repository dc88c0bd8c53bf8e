#pragma once
// What the meal area shows for a loaded meal: the entries of the meal list,
// the captions of the six total labels and the two warning lights.

#include "store/mealstore.h"

#include <QString>
#include <QStringList>

namespace store {

struct MealDisplay {
    QStringList entries; // List2, in record order; "(No foods found)" when empty
    QString fatlbl;
    QString carblbl;
    QString prolbl;
    QString callbl;
    QString fatcallbl;
    QString fatpclbl;
    bool led1 = false; // fat share over 30 %
    bool led2 = false; // carbohydrate over 60 g
};

// An entry of the meal list: `servings` as stored (3) then `name` as stored
// (65), with one space between them when the servings fill their field.
QString mealEntryText(const MealRecord& record);

// A meal without whole records shows as empty. A meal whose calorie total is
// 0 shows no percentage ("Fat %:") and LED1 off.
MealDisplay mealDisplay(const Meal& meal);

} // namespace store
