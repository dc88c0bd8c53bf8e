#include "store/mealstore.h"

#include "store/fields.h"
#include "store/mealslots.h"
#include "store/numtext.h"
#include "store/recordfile.h"

#include <QDir>
#include <QFile>

namespace store {

std::optional<double> MealTotals::fatShare() const
{
    if (cal == 0)
        return std::nullopt;
    return fatCalories() / cal;
}

MealStore::MealStore(QString directory) : directory_(std::move(directory)) {}

QString MealId::mealfile() const { return date.isValid() ? mealFileName(date, slot) : QString(); }

QString MealStore::mealPath(const MealId& meal) const { return QDir(directory_).filePath(meal.mealfile()); }

Status MealStore::load(const MealId& id, Meal& meal) const
{
    meal = Meal();
    const QString path = mealPath(id);
    Presence presence;
    if (Status checked = removeWhenEmpty(path, presence); !checked.ok() || presence != Presence::Holds)
        return checked;

    std::string bytes;
    if (Status read = readWholeFile(path, bytes); !read.ok())
        return read;
    meal.empty = false;
    const std::size_t count = bytes.size() / kMealRecordSize;
    meal.records.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        meal.records.push_back(mealRecordFromBytes(bytes.data() + i * kMealRecordSize));
    meal.totals = mealTotals(bytes);
    return Status::done();
}

MealTotals mealTotals(std::string_view bytes)
{
    MealTotals totals;
    for (std::size_t at = 0; at + kMealRecordSize <= bytes.size(); at += kMealRecordSize) {
        const MealRecord record = mealRecordFromBytes(bytes.data() + at);
        const double servings = numval(fieldBytes(record.servings));
        totals.fat += numval(fieldBytes(record.fat)) * servings;
        totals.carb += numval(fieldBytes(record.carb)) * servings;
        totals.prot += numval(fieldBytes(record.prot)) * servings;
        totals.cal += numval(fieldBytes(record.cal)) * servings;
    }
    return totals;
}

Status MealStore::add(const MealId& meal, const FoodRecord& food, QStringView servingsAnswer)
{
    const std::optional<double> servings = parseNumberAnswer(servingsAnswer);
    if (!servings)
        return Status::refused(QStringLiteral("The number of servings must be a number, such as 1, 1.5 or .25."));
    // A serving of 0 adds nothing, and a negative one would take a food away.
    if (!(*servings > 0))
        return Status::refused(QStringLiteral("The number of servings must be greater than 0, such as 1, 1.5 or .25."));
    const std::optional<std::string> servingsText = servingsFieldText(*servings);
    if (!servingsText) {
        return Status::refused(QStringLiteral("%1 servings cannot be recorded: the number of servings is kept in "
                                              "3 characters, such as 1.5, 100 or .25.")
                                   .arg(servingsAnswer.trimmed()));
    }

    MealRecord record; // all NUL; `spare` stays so
    setField(record.slot, slotName(meal.slot));
    setField(record.date, dateBoxText(meal.date));
    record.name = food.name;
    record.fat = food.fat;
    record.carb = food.carb;
    record.prot = food.prot;
    record.cal = food.cal;
    setFieldBytes(record.servings, *servingsText);

    const QString path = mealPath(meal);
    const DirectoryLock lock(directory_);
    if (!lock.status().ok())
        return lock.status();
    const auto bytes = toBytes(record);
    return appendRecord(path, {bytes.data(), bytes.size()});
}

Status MealStore::remove(const MealId& meal, int position)
{
    const QString path = mealPath(meal);
    const DirectoryLock lock(directory_);
    if (!lock.status().ok())
        return lock.status();
    Presence presence;
    if (Status checked = removeWhenEmpty(path, presence); !checked.ok())
        return checked;
    if (presence != Presence::Holds)
        return Status::refused(QStringLiteral("The meal holds no foods."));
    std::string bytes;
    if (Status read = readWholeFile(path, bytes); !read.ok())
        return read;
    const std::size_t count = bytes.size() / kMealRecordSize;
    if (position < 0 || static_cast<std::size_t>(position) >= count)
        return Status::refused(QStringLiteral("The meal has no entry at position %1.").arg(position));

    // Every other record, and any partial record at the end, stays byte for byte.
    bytes.erase(static_cast<std::size_t>(position) * kMealRecordSize, kMealRecordSize);
    return replaceFile(path, bytes);
}

} // namespace store
