/*
 * Turns a loaded meal into what the meal area shows. That is one list entry per record built by
 * mealEntryText, six captions from the meal's totals and two warning flags. A meal without records
 * gets a placeholder entry, captions without numbers and both lights off.
 */
#include "store/mealdisplay.h"

#include "store/fields.h"
#include "store/patterns.h"

namespace store {

QString mealEntryText(const MealRecord& record)
{
    // A servings text that fills its field ("1.5", ".25") would run into the
    // name: one space keeps them apart.
    const QString servings = fieldText(record.servings);
    // The servings fill their field when the last character is neither a padding space nor a NUL
    // from an unassigned byte. So "1.5" gets a space before the name, while a padded "2  " is
    // joined directly.
    const bool full = !servings.isEmpty() && servings.back() != QLatin1Char(' ') && servings.back() != QChar(0);
    return servings + (full ? QStringLiteral(" ") : QString()) + fieldText(record.name);
}

MealDisplay mealDisplay(const Meal& meal)
{
    MealDisplay display;
    if (meal.records.empty()) {
        display.entries << QStringLiteral("(No foods found)");
        display.fatlbl = QStringLiteral("Fat: ");
        display.carblbl = QStringLiteral("Carb:");
        display.prolbl = QStringLiteral("Prot: ");
        display.callbl = QStringLiteral("Cal: ");
        display.fatcallbl = QStringLiteral("Fat Cal: ");
        display.fatpclbl = QStringLiteral("Fat %:");
        return display;
    }
    for (const MealRecord& record : meal.records)
        display.entries << mealEntryText(record);
    const MealTotals& t = meal.totals;
    display.fatlbl = QStringLiteral("Fat: ") + formatNumber(t.fat, "####.##");
    display.carblbl = QStringLiteral("Carb: ") + formatNumber(t.carb, "####.##");
    display.prolbl = QStringLiteral("Prot: ") + formatNumber(t.prot, "####.##");
    display.callbl = QStringLiteral("Cal: ") + formatNumber(t.cal, "####.##");
    display.fatcallbl = QStringLiteral("Fat Cal: ") + formatNumber(t.fatCalories(), "####.00");
    // When there is no share, which the header ties to a zero calorie total, the caption has no
    // number and `led1` stays off.
    const std::optional<double> share = t.fatShare();
    display.fatpclbl = share ? QStringLiteral("Fat %: ") + formatNumber(*share, "###.00%") : QStringLiteral("Fat %:");
    // Both tests are strict: exactly 60 g of carbohydrate leaves `led2` off. The share is compared
    // as a fraction, so 0.3 stands for 30 % and exactly that leaves `led1` off.
    display.led2 = t.carb > 60;
    display.led1 = share && *share > 0.3;
    return display;
}

} // namespace store
