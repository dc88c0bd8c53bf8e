/*
 * Turns a meal into a food record. servingsProvided checks the person's answer and
 * servingsProvidedRefusal words its rejection. mealAsFood divides each total by the servings and
 * writes the result into its fixed-width nutrient field. The record is built locally and copied
 * out only once all four nutrients fit.
 */
#include "store/mealfood.h"

#include "store/fields.h"
#include "store/numtext.h"

namespace store {

std::optional<double> servingsProvided(QStringView answer)
{
    const std::optional<double> servings = parseNumberAnswer(answer);
    // The negated test also rejects NaN, because any comparison with NaN is false. Zero and
    // negatives are rejected as well.
    if (!servings || !(*servings > 0))
        return std::nullopt;
    return servings;
}

QString servingsProvidedRefusal(QStringView answer)
{
    // Only the message trims the answer; the answer itself is never changed.
    return QStringLiteral("\"%1\" is not a number of servings. Enter a number greater than 0, such as 1, 4 or 2.5; "
                          "nothing was saved.")
        .arg(answer.trimmed());
}

Status mealAsFood(const MealTotals& totals, QStringView name, double servings, FoodRecord& food)
{
    FoodRecord made;
    setField(made.name, name);
    // Each row pairs a total with its field and the word the refusal uses, so all four nutrients
    // go through one loop.
    const struct {
        const char* what;
        double total;
        Field<kNutrientWidth>& field;
    } nutrients[] = {{"fat", totals.fat, made.fat},
                     {"carbohydrate", totals.carb, made.carb},
                     {"protein", totals.prot, made.prot},
                     {"calorie count", totals.cal, made.cal}};
    for (const auto& nutrient : nutrients) {
        // `servings` is expected above 0, as servingsProvided gives. For example, 30 g of fat over
        // 4 servings makes 7.5 per serving.
        const double perServing = nutrient.total / servings;
        const std::optional<std::string> text = numberFieldText(perServing, kNutrientWidth);
        if (!text) {
            return Status::refused(QStringLiteral("One serving's %1 (%2) does not fit the %3 characters of its field; "
                                                  "nothing was saved. Enter a larger number of servings.")
                                       .arg(QLatin1String(nutrient.what), plainDecimalText(perServing))
                                       .arg(kNutrientWidth));
        }
        setFieldBytes(nutrient.field, *text);
    }
    setField(made.serving, u"1 serving");
    // This is the only assignment to `food`, so any refusal above leaves it as it was.
    food = made;
    return Status::done();
}

} // namespace store
