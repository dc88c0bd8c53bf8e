#pragma once
// The history report: what was eaten over a range of days, slot by slot, as
// the lines of the report list.
//
//   Sun Dec 06
//      Breakfast                007.0   040.0   008.0   240.0
//      Lunch                    012.2   030.0   025.5   350.0
//
//   ----------------------------------------------------------
//      TOTALS:                  019.2   070.0   033.5   590.0
//
//     Calories from fat: 173
//   % Calories from fat: 29.29%
//
// A day without entries adds nothing; the percentage line is left out when
// the calorie total is 0. Building reads the meal files of every date and slot
// in the range and deletes those it finds empty, as loading a meal does.

#include "store/mealstore.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace store {

// One slot of one day that had entries.
struct HistorySlot {
    QDate date;
    int slot = 0;
    // The `slot` field of the file's last record, all 10 characters.
    QString slotField;
    MealTotals sums;
};

// A meal file that exists but could not be read, and why.
struct UnreadMeal {
    QString mealfile;
    QString reason;
};

struct History {
    std::vector<HistorySlot> meals; // by date, then in slot order
    MealTotals totals;
    QStringList lines;              // the report list
    std::vector<UnreadMeal> unread; // left out of the list and totals
};

// From `from` to `to`, both included; no day when `to` lies before `from`.
History buildHistory(const QString& directory, const QDate& from, const QDate& to);

// "Sun Dec 06": English names whatever the desktop's language.
QString historyDateLine(const QDate& date);
// Three spaces, the slot field, 15 spaces and the four sums.
QString historySlotLine(const QString& slotField, const MealTotals& sums);
QString historyTotalsLine(const MealTotals& totals);

// The report's text for a date box: "mm/dd/yyyy"; and back (nothing for a
// text that is not such a date).
QString historyBoxText(const QDate& date);
QDate historyBoxDate(const QString& text);

// The printed report: three empty lines, "BREVALON SUMMARY", an empty line,
// the list, then, when there is a web address, two empty lines and the address.
QStringList printedHistory(const QStringList& lines, const QString& webAddress);

// "date,slot,fat,carb,prot,cal" and one row per day and slot with entries:
// ISO date, slot field without trailing spaces, the sums unrounded as plain
// decimals (see plainDecimal()). Rows end in CR LF; a field with a comma,
// quote or line end is quoted.
QString historyCsv(const History& history);

// One message naming the meal files that could not be read; empty when none.
QString unreadMessage(const std::vector<UnreadMeal>& unread);

} // namespace store
