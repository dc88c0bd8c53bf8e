#include "store/mealfood.h"

#include "store/fields.h"
#include "store/numtext.h"

namespace store {

std::optional<double> servingsProvided(QStringView answer)
{
    const std::optional<double> servings = parseNumberAnswer(answer);
    if (!servings || !(*servings > 0))
        return std::nullopt;
    return servings;
}

QString servingsProvidedRefusal(QStringView answer)
{
    return QStringLiteral("\"%1\" is not a number of servings. Enter a number greater than 0, such as 1, 4 or 2.5; "
                          "nothing was saved.")
        .arg(answer.trimmed());
}

FoodRecord mealAsFood(const MealTotals& totals, QStringView name, double servings)
{
    FoodRecord food;
    setField(food.name, name);
    setFieldBytes(food.fat, numstrBytes(totals.fat / servings));
    setFieldBytes(food.carb, numstrBytes(totals.carb / servings));
    setFieldBytes(food.prot, numstrBytes(totals.prot / servings));
    setFieldBytes(food.cal, numstrBytes(totals.cal / servings));
    setField(food.serving, u"1 serving");
    return food;
}

} // namespace store
