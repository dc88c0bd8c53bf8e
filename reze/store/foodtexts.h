#pragma once
// Texts made from food records: the entry of the food list, the analysis of
// the selected food, the search terms, and the record the food entry editor
// stores.

#include "store/records.h"

#include <QString>
#include <QStringView>

namespace store {

// The food list entry: `name` as stored (65), one space, `serving` as stored
// (35); 101 characters.
QString foodEntryText(const FoodRecord& food);

// The four lines of the analysis box, each nutrient field as stored (not
// trimmed), lines ended by CR LF except the last.
QString foodAnalysisText(const FoodRecord& food);

// A search term from the text of a search box: leading and trailing spaces
// removed, upper case (within Windows-1252). Empty means no filter.
QString searchTerm(QStringView boxText);

// The record the food entry editor stores from its six boxes: each text is
// first held to its box's limit (name 65, fat 4, carb 5, prot 4, cal 5,
// serving 34), then padded to its field. Texts are not trimmed and need not
// be numbers.
FoodRecord editorFoodRecord(QStringView name, QStringView fat, QStringView carb, QStringView prot, QStringView cal,
                            QStringView serving);

// Why the food entry editor refuses the text of the nutrient box `boxName`:
// it must be a number (a decimal point, an optional exponent; spaces around
// it allowed) or empty, which counts as 0. Empty when the text is fine.
QString nutrientBoxRefusal(const QString& boxName, const QString& text);

// A record made of the given texts, each padded or cut to its field.
FoodRecord makeFoodRecord(QStringView name, QStringView fat, QStringView carb, QStringView prot, QStringView cal,
                          QStringView serving);

} // namespace store
