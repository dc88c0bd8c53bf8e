#pragma once
// The six meal slots and the names of meal files.
//
//   position  slot box and file names  history report
//          0  "Breakfast"              "breakfast"
//          1  "Snack1"                 "snack1   "
//          2  "Lunch"                  "lunch    "
//          3  "Snack2"                 "snack2   "
//          4  "Dinner"                 "dinner   "
//          5  "Snack3"                 "snack3   "
//
// A meal file is named by the date as "mmddyyyy" followed by the slot box
// name: "03062026Dinner". Names are resolved without regard to case and
// trailing spaces; files on disk always carry the canonical name.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace store {

inline constexpr int kSlotCount = 6;

// The slot box names, in slot order.
QStringList slotNames();
// "Breakfast" .. "Snack3" for 0..5.
QString slotName(int slot);
// The history report's names, padded to 9: "breakfast", "snack1   ", ...
QString reportSlotName(int slot);

// The slot named by either spelling, in any case, trailing spaces ignored.
std::optional<int> slotIndex(QStringView name);

// "03062026Dinner" for 6 March 2026 and slot 4.
QString mealFileName(const QDate& date, int slot);

// The canonical name of a meal file name in any spelling ("03062026dinner   "
// gives "03062026Dinner"); nothing when it names no date and slot.
std::optional<QString> canonicalMealFileName(QStringView name);

// The text of the main window's date box: "mm/dd/yy".
QString dateBoxText(const QDate& date);

// A date from "mmddyyyy"; nothing when it is not a date that exists.
std::optional<QDate> dateFromDigits(QStringView digits);

} // namespace store
