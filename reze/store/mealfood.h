#pragma once
// A meal saved as a food of its own: one serving of it holds the meal's
// totals divided by the number of servings the meal provides.

#include "store/mealstore.h"
#include "store/records.h"
#include "store/status.h"

#include <QStringView>
#include <optional>

namespace store {

// The answer to "How many servings will this provide?": a number above 0.
// An empty answer, a text that is not a number, 0 and negatives give nothing.
std::optional<double> servingsProvided(QStringView answer);

// `name` as typed (not trimmed), each total divided by `servings` as its
// numstr text in plain decimal form cut to 5 characters (never rounded),
// serving "1 serving". Refused, with `food` unchanged, when a nutrient's
// whole-number part does not fit its field (see numberFieldText()).
Status mealAsFood(const MealTotals& totals, QStringView name, double servings, FoodRecord& food);

// The message that refuses a servings answer.
QString servingsProvidedRefusal(QStringView answer);

} // namespace store
