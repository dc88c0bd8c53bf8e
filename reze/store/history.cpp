#include "store/history.h"

#include "store/fields.h"
#include "store/mealfolder.h"
#include "store/mealslots.h"
#include "store/numtext.h"
#include "store/patterns.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

namespace store {
namespace {

const QString kSeparator(58, QLatin1Char('-'));

// The four sums as the report's columns, made as bytes: a year's report
// makes thousands of them.
std::string sumsText(const MealTotals& sums)
{
    std::string text;
    text.reserve(40);
    appendFormattedNumber(text, sums.fat, "000.0");
    text += "   ";
    appendFormattedNumber(text, sums.carb, "000.0");
    text += "   ";
    appendFormattedNumber(text, sums.prot, "000.0");
    text += "   ";
    appendFormattedNumber(text, sums.cal, "####.0");
    return text;
}

QString csvField(QString text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The days from `from` to `to` into `history`, all but the totals.
void addDays(const QString& directory, const QDate& from, const QDate& to, History& history)
{
    MealFolder meals(directory);
    const qint64 days = from.daysTo(to) + 1;
    for (qint64 i = 0; i < days; ++i) {
        const QDate d = from.addDays(i);
        bool dateWritten = false;
        for (int slot = 0; slot < kSlotCount; ++slot) {
            // The report's name ("dinner   ") and the slot box's ("Dinner")
            // resolve to one file; the store names it.
            const MealId id{d, slot};
            MealSummary meal;
            if (const Status read = meals.load(id, meal); !read.ok()) {
                history.unread.push_back({id.mealfile(), read.message()});
                continue;
            }
            if (meal.empty)
                continue;
            if (!dateWritten) {
                history.lines << historyDateLine(d);
                dateWritten = true;
            }
            // A field the writer never assigned shows as spaces, not NULs.
            QString field = fieldText(meal.lastSlotField);
            field.replace(QChar(0), QLatin1Char(' '));
            history.lines << historySlotLine(field, meal.totals);
            history.meals.push_back({d, slot, field, meal.totals});
        }
        if (dateWritten)
            history.lines << QString();
    }
}

} // namespace

History buildHistory(const QString& directory, const QDate& from, const QDate& to)
{
    History history;
    // Opening a meal file costs the system more than all the report does
    // with it: a range of some weeks is read in two halves at once when the
    // machine has two cores.
    static const bool twoCores = std::thread::hardware_concurrency() > 1; // read from the system at each call
    const qint64 days = from.daysTo(to) + 1;
    if (twoCores && days * kSlotCount >= 256) {
        const QDate middle = from.addDays(days / 2);
        History later;
        {
            const std::jthread second([&] { addDays(directory, middle, to, later); });
            addDays(directory, from, middle.addDays(-1), history);
        }
        history.lines += later.lines;
        history.meals.insert(history.meals.end(), later.meals.begin(), later.meals.end());
        history.unread.insert(history.unread.end(), later.unread.begin(), later.unread.end());
    } else {
        addDays(directory, from, to, history);
    }
    // Summed in date order whichever thread read the day, so the totals keep
    // their last digit.
    for (const HistorySlot& meal : history.meals)
        history.totals += meal.sums;
    history.lines << kSeparator << historyTotalsLine(history.totals) << QString();
    history.lines << QStringLiteral("  Calories from fat: ") + formatNumber(history.totals.fatCalories(), "####");
    if (const auto share = history.totals.fatShare())
        history.lines << QStringLiteral("% Calories from fat: ") + formatNumber(*share, "###.00%");
    return history;
}

QString historyDateLine(const QDate& date)
{
    // The C locale's short names, without its date formatter: one line a day.
    static constexpr const char* kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (!date.isValid())
        return {};
    char text[16];
    std::snprintf(text, sizeof text, "%s %s %02d", kDays[date.dayOfWeek() - 1], kMonths[date.month() - 1], date.day());
    return QString::fromLatin1(text);
}

QString historySlotLine(const QString& slotField, const MealTotals& sums)
{
    // Written in place: a year's report has thousands of these lines.
    const std::string numbers = sumsText(sums);
    QString line(3 + slotField.size() + 15 + qsizetype(numbers.size()), Qt::Uninitialized);
    QChar* at = std::fill_n(line.data(), 3, QLatin1Char(' '));
    at = std::copy(slotField.cbegin(), slotField.cend(), at);
    at = std::fill_n(at, 15, QLatin1Char(' '));
    std::transform(numbers.cbegin(), numbers.cend(), at, [](char c) { return QLatin1Char(c); });
    return line;
}

QString historyTotalsLine(const MealTotals& totals)
{
    return QStringLiteral("   TOTALS:") + QString(18, QLatin1Char(' ')) + QString::fromLatin1(sumsText(totals));
}

QString historyBoxText(const QDate& date) { return date.toString(QStringLiteral("MM/dd/yyyy")); }

QDate historyBoxDate(const QString& text) { return QDate::fromString(text, QStringLiteral("MM/dd/yyyy")); }

QStringList printedHistory(const QStringList& lines, const QString& webAddress)
{
    QStringList page{QString(), QString(), QString(), QStringLiteral("BREVALON SUMMARY"), QString()};
    page << lines;
    if (!webAddress.isEmpty())
        page << QString() << QString() << webAddress;
    return page;
}

QString historyCsv(const History& history)
{
    const QString end = QStringLiteral("\r\n");
    QString csv = QStringLiteral("date,slot,fat,carb,prot,cal") + end;
    for (const HistorySlot& s : history.meals) {
        QString slot = s.slotField;
        while (!slot.isEmpty() && slot.back() == QLatin1Char(' '))
            slot.chop(1);
        csv += s.date.toString(Qt::ISODate) + QLatin1Char(',') + csvField(slot);
        for (double sum : {s.sums.fat, s.sums.carb, s.sums.prot, s.sums.cal})
            csv += QLatin1Char(',') + plainDecimalText(sum);
        csv += end;
    }
    return csv;
}

QString unreadMessage(const std::vector<UnreadMeal>& unread)
{
    if (unread.empty())
        return {};
    QString text = QStringLiteral("These meal files could not be read and are left out of the report:");
    for (const UnreadMeal& meal : unread)
        text += QStringLiteral("\r\n") + meal.reason;
    return text;
}

} // namespace store
