/*
 * Gathers per-day sums from the meal files and turns them into a summary, a CSV and a text table.
 * buildTrends passes each day range to addDays. addDays loads every slot's meal file through a
 * MealFolder that keeps empty files, adds the records and totals into a DayFigures, and notes each
 * file it could not read. Long ranges are split across two threads. summarize averages the days
 * with entries and counts the goals kept, and summaryLines and trendsTable turn those figures into
 * readable lines.
 */
#include "store/trends.h"

#include "store/mealfolder.h"
#include "store/mealslots.h"
#include "store/numtext.h"
#include "store/recordfile.h"
#include "store/records.h"

#include <QDir>
#include <QLocale>

#include <cmath>
#include <thread>

namespace store {
namespace {

// One decimal with grouped thousands, for people: "1,840.5", "61.2".
QString readable(double value) { return QLocale(QLocale::English, QLocale::UnitedStates).toString(value, 'f', 1); }

QString goalName(Goal goal)
{
    // Protein leaves the switch, so it gets its name from the return that follows; a value outside
    // the enum gets the same name.
    switch (goal) {
    case Goal::Calories: return QStringLiteral("calories");
    case Goal::FatShare: return QStringLiteral("fat share");
    case Goal::Carbs: return QStringLiteral("carbohydrate");
    case Goal::Protein: break;
    }
    return QStringLiteral("protein");
}

} // namespace

namespace {

// The days from `from` to `to`, read without changing any file.
void addDays(const QString& directory, const QDate& from, const QDate& to, Trends& trends)
{
    MealFolder meals(directory, MealFolder::EmptyFiles::Keep);
    // When `to` lies before `from`, this is zero or less, and no day is added.
    const qint64 days = from.daysTo(to) + 1;
    for (qint64 i = 0; i < days; ++i) {
        DayFigures day{from.addDays(i), 0, {}};
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const MealId id{day.date, slot};
            MealSummary meal;
            // An unreadable slot is recorded with its file name and message and adds nothing. The
            // day is still listed with the sums of its other slots.
            if (const Status read = meals.load(id, meal); !read.ok()) {
                trends.unread.push_back({id.mealfile(), read.message()});
                continue;
            }
            day.entries += meal.records;
            day.sums += meal.totals;
        }
        trends.days.push_back(day);
    }
}

} // namespace

Trends buildTrends(const QString& directory, const QDate& from, const QDate& to)
{
    Trends trends;
    const qint64 days = from.daysTo(to) + 1;
    trends.days.reserve(static_cast<std::size_t>(std::max<qint64>(days, 0)));
    // As the history report: opening the meal files costs the most, so a
    // range of some weeks is read in two halves at once on two cores.
    static const bool twoCores = std::thread::hardware_concurrency() > 1;
    // With six slots, the split starts at 43 days, which is 258 files. The middle day is days/2
    // after `from`: for 43 days, this thread reads the first 21 days and the second thread reads
    // the later 22.
    if (twoCores && days * kSlotCount >= 256) {
        const QDate middle = from.addDays(days / 2);
        Trends later;
        {
            // The jthread joins when this block ends, so `later` is complete before it is merged.
            // Appending it after the first half keeps the days in date order.
            const std::jthread second([&] { addDays(directory, middle, to, later); });
            addDays(directory, from, middle.addDays(-1), trends);
        }
        trends.days.insert(trends.days.end(), later.days.begin(), later.days.end());
        trends.unread.insert(trends.unread.end(), later.unread.begin(), later.unread.end());
    } else {
        addDays(directory, from, to, trends);
    }
    return trends;
}

TrendsSummary summarize(const std::vector<DayFigures>& days, const Goals& goals)
{
    TrendsSummary summary;
    for (const DayFigures& day : days) {
        // A day without entries adds to neither the averages nor the goal counts, so it does not
        // pull the averages down.
        if (day.entries == 0)
            continue;
        ++summary.daysWithEntries;
        summary.average += day.sums;
        for (std::size_t g = 0; g < kGoals.size(); ++g) {
            const std::optional<double>& goal = goalValue(goals, kGoals[g]);
            if (goal && withinGoal(kGoals[g], *goal, day.sums))
                ++summary.withinGoal[g];
        }
    }
    // When no day has entries, the average keeps its zero start and is never divided.
    if (summary.daysWithEntries > 0) {
        const double n = summary.daysWithEntries;
        summary.average = {summary.average.fat / n, summary.average.carb / n, summary.average.prot / n,
                           summary.average.cal / n};
    }
    return summary;
}

QString fatShareText(const MealTotals& sums)
{
    const std::optional<double> share = sums.fatShare();
    return share ? plainDecimalText(*share * 100) : QString();
}

QString trendsCsv(const std::vector<DayFigures>& days)
{
    const QString end = QStringLiteral("\r\n");
    QString csv = QStringLiteral("date,entries,fat,carb,prot,cal,fat_share") + end;
    for (const DayFigures& day : days) {
        csv += day.date.toString(Qt::ISODate) + QLatin1Char(',') + QString::number(day.entries);
        for (double sum : {day.sums.fat, day.sums.carb, day.sums.prot, day.sums.cal})
            csv += QLatin1Char(',') + plainDecimalText(sum);
        csv += QLatin1Char(',') + fatShareText(day.sums) + end;
    }
    return csv;
}

QStringList summaryLines(const TrendsSummary& summary, const Goals& goals)
{
    // Both paths return two lines. Here the second, empty line takes the place of the goals line.
    if (summary.daysWithEntries == 0)
        return {QStringLiteral("No day of this range has entries."), QString()};
    const MealTotals& a = summary.average;
    const std::optional<double> share = a.fatShare();
    QStringList lines;
    // The five-argument arg fills %3 to %7 in order; %5 is the fat-share clause, or empty.
    lines << QStringLiteral("Averages over %1 %2 with entries: %3 kcal, fat %4 g%5, carbohydrate %6 g, protein %7 g")
                 .arg(summary.daysWithEntries)
                 .arg(summary.daysWithEntries == 1 ? QStringLiteral("day") : QStringLiteral("days"))
                 .arg(readable(a.cal), readable(a.fat),
                      share ? QStringLiteral(" (%1 % of calories)").arg(readable(*share * 100)) : QString(),
                      readable(a.carb), readable(a.prot));
    QStringList kept;
    for (std::size_t g = 0; g < kGoals.size(); ++g) {
        // Only goals that are set are reported, for example "calories on 4 of 5 days".
        if (goalValue(goals, kGoals[g])) {
            kept << QStringLiteral("%1 on %2 of %3 days")
                        .arg(goalName(kGoals[g]))
                        .arg(summary.withinGoal[g])
                        .arg(summary.daysWithEntries);
        }
    }
    lines << (kept.isEmpty() ? QString() : QStringLiteral("Within goals: ") + kept.join(QStringLiteral(", ")));
    return lines;
}

QStringList trendsTable(const std::vector<DayFigures>& days, const Goals& goals)
{
    const auto row = [](const QString& date, const QString& entries, const QStringList& numbers) {
        // Fixed columns: the date is 12 characters wide, the entries 7, and each number is
        // right-aligned in 11.
        QString line = date.leftJustified(12) + entries.rightJustified(7);
        for (const QString& n : numbers)
            line += n.rightJustified(11);
        return line;
    };
    QStringList lines{row(QStringLiteral("Date"), QStringLiteral("Entries"),
                          {QStringLiteral("Fat(g)"), QStringLiteral("Carbs(g)"), QStringLiteral("Protein(g)"),
                           QStringLiteral("Calories"), QStringLiteral("Fat %")})};
    for (const DayFigures& day : days) {
        const QString date = day.date.toString(Qt::ISODate);
        if (day.entries == 0) {
            lines << row(date, QStringLiteral("-"), {});
            continue;
        }
        const std::optional<double> share = day.sums.fatShare();
        lines << row(date, QString::number(day.entries),
                     {readable(day.sums.fat), readable(day.sums.carb), readable(day.sums.prot), readable(day.sums.cal),
                      share ? readable(*share * 100) : QString()});
    }
    lines << QString() << summaryLines(summarize(days, goals), goals);
    // Trailing empty lines are dropped, such as the empty goals line when no goal is set.
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace store
