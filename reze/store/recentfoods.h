#pragma once
// The foods most recently eaten, for logging the same food again quickly.

#include "store/fooddatabase.h"
#include "store/mealstore.h"

#include <QDate>
#include <vector>

namespace store {

// The record numbers of up to `count` foods of `foods` eaten in the `days`
// days that end with `today`: taken from the meal files, the latest date and
// slot first and within a meal the last entry first, each food once. A meal
// entry names its food by the name field alone; an entry whose name no food
// holds any more is passed over. Meal files that cannot be read are passed
// over too: the list is a shortcut, not a record.
std::vector<int> recentFoods(const MealStore& meals, const FoodDatabase& foods, const QDate& today, int count = 10,
                             int days = 30);

} // namespace store
