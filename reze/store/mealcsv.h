#pragma once
// The meals of a range of days as CSV: the header
// "date,slot,position,servings,name,serving,fat,carb,prot,cal" and one row
// per meal entry, by date, then slot (Breakfast .. Snack3), then position in
// the meal (from 0): the ISO date, the slot box's name of the slot, the
// servings, the name as stored without trailing spaces, an empty serving (a
// meal entry does not keep the food's serving), and the four values of one
// serving. Numbers are plain decimals. Empty meal files of the range are
// deleted, as loading a meal does.

#include "store/history.h"

#include <QDate>
#include <QString>
#include <vector>

namespace store {

struct MealsCsv {
    QString text;
    int entries = 0;
    // Meal files that exist but could not be read; the text leaves them out.
    std::vector<UnreadMeal> unread;
};

// From `from` to `to`, both included; no day when `to` lies before `from`.
MealsCsv mealsCsv(const QString& directory, const QDate& from, const QDate& to);

} // namespace store
