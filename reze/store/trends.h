#pragma once
// Day by day: each day's sums over its six meal files, for the trends window
// and `brevalon-data trends`. Only reads: unlike the history report, an empty
// meal file is left where it is.

#include "store/goals.h"
#include "store/history.h"
#include "store/mealstore.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace store {

struct DayFigures {
    QDate date;
    int entries = 0; // whole meal records over the day's six files
    MealTotals sums; // servings × value, as the report sums them
};

struct Trends {
    std::vector<DayFigures> days; // every day from `from` to `to`, entries or not
    std::vector<UnreadMeal> unread;
};

// From `from` to `to`, both included; no day when `to` lies before `from`.
Trends buildTrends(const QString& directory, const QDate& from, const QDate& to);

// Averages over the days with entries, and on how many of them each set goal
// was kept (see withinGoal); a goal that is unset counts no day.
struct TrendsSummary {
    int daysWithEntries = 0;
    MealTotals average;
    std::array<int, kGoals.size()> withinGoal{};
};
TrendsSummary summarize(const std::vector<DayFigures>& days, const Goals& goals);

// The day's fat share in per cent as a plain decimal; empty without calories.
QString fatShareText(const MealTotals& sums);

// "date,entries,fat,carb,prot,cal,fat_share" and a row per day, CR LF ends.
QString trendsCsv(const std::vector<DayFigures>& days);

// The readable table for a person: a heading, a line per day ("-" for a day
// without entries), then the averages and the goals kept.
QStringList trendsTable(const std::vector<DayFigures>& days, const Goals& goals);

// "Averages over 5 days with entries: 1,840 kcal, fat 61.2 g (30 %), ..." and
// "Within goals: calories on 4 of 5 days, ..." (the second line empty when no
// goal is set).
QStringList summaryLines(const TrendsSummary& summary, const Goals& goals);

} // namespace store
