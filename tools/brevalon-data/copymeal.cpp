/*
 * Implements the copy-meal command. Each date and slot pair becomes a meal id, the meal store
 * copies the entries, and the count is printed. A refusal from parsing or from the store is
 * returned as the status, and nothing is printed then.
 */
#include "copymeal.h"

#include "store/mealslots.h"
#include "store/mealstore.h"

#include <cstdio>
#include <optional>

namespace {

// Fills `refusal` and returns nothing when the date doesn't parse as an existing day or the slot
// isn't one of the six names.
std::optional<store::MealId> mealNamed(const QString& date, const QString& slot, QString& refusal)
{
    const auto day = store::dateFromDigits(date);
    if (!day) {
        refusal = QStringLiteral("\"%1\" is not a date written MMDDYYYY that exists").arg(date);
        return std::nullopt;
    }
    const auto index = store::slotIndex(slot);
    if (!index) {
        refusal =
            QStringLiteral("\"%1\" is not a meal slot (Breakfast, Snack1, Lunch, Snack2, Dinner, Snack3)").arg(slot);
        return std::nullopt;
    }
    return store::MealId{*day, *index};
}

} // namespace

store::Status copyMealCommand(const QDir& dir, const QStringList& args)
{
    if (args.size() != 4)
        return store::Status::refused(
            QStringLiteral("usage: brevalon-data copy-meal FROM_DATE FROM_SLOT TO_DATE TO_SLOT"));
    QString refusal;
    const auto from = mealNamed(args[0], args[1], refusal);
    // The target is parsed only when the source was, so `refusal` names the first bad pair. A bad
    // source leaves `to` empty too.
    const auto to = from ? mealNamed(args[2], args[3], refusal) : std::nullopt;
    if (!to)
        return store::Status::refused(refusal);
    store::MealStore meals(dir.path());
    int copied = 0;
    if (store::Status done = meals.copy(*from, *to, copied); !done.ok())
        return done;
    // Singular only for exactly one: "1 entry copied." but "0 entries copied.".
    std::printf("%d %s copied.\n", copied, copied == 1 ? "entry" : "entries");
    return store::Status::done();
}
