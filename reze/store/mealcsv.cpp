/*
 * Writes a CSV of every meal entry in a date range. It starts with the header row, then walks each
 * day from `from` to `to` and each slot in order, loading the meal through MealStore and adding
 * one row per record. A file that fails to load goes into `unread` with its name and message and
 * adds no rows. `entries` counts the rows written.
 */
#include "store/mealcsv.h"

#include "store/csv.h"
#include "store/fields.h"
#include "store/mealslots.h"
#include "store/mealstore.h"
#include "store/numtext.h"

namespace store {
namespace {

QString numberCell(std::span<const char> field) { return plainDecimalText(numval(fieldBytes(field))); }

} // namespace

MealsCsv mealsCsv(const QString& directory, const QDate& from, const QDate& to)
{
    MealsCsv csv;
    csv.text = csvRow({QStringLiteral("date"), QStringLiteral("slot"), QStringLiteral("position"),
                       QStringLiteral("servings"), QStringLiteral("name"), QStringLiteral("serving"),
                       QStringLiteral("fat"), QStringLiteral("carb"), QStringLiteral("prot"), QStringLiteral("cal")});
    const MealStore meals(directory);
    // The loop runs no times when `from` is invalid or lies after `to`; an invalid day ends the
    // walk.
    for (QDate day = from; day.isValid() && day <= to; day = day.addDays(1)) {
        const QString date = day.toString(Qt::ISODate);
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const MealId id{day, slot};
            Meal meal;
            // A failed load only skips this slot; the other slots and days are still written.
            if (const Status read = meals.load(id, meal); !read.ok()) {
                csv.unread.push_back({id.mealfile(), read.message()});
                continue;
            }
            // `position` is the record's index in the meal, so the third record of a slot gets
            // position 2.
            for (std::size_t position = 0; position < meal.records.size(); ++position) {
                const MealRecord& r = meal.records[position];
                // The serving cell stays empty. The four values are copied as stored and are not
                // multiplied by the servings: a record with servings 2 and fat 5 gets a fat cell
                // for 5, not 10.
                csv.text +=
                    csvRow({date, slotName(slot), QString::number(position), numberCell(r.servings), fieldValue(r.name),
                            QString(), numberCell(r.fat), numberCell(r.carb), numberCell(r.prot), numberCell(r.cal)});
                ++csv.entries;
            }
        }
    }
    return csv;
}

} // namespace store
