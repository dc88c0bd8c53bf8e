/*
 * Reads, appends to, removes from and copies meal files, each a run of fixed-size MealRecords
 * named by date and slot inside the store's directory. Each change first takes the DirectoryLock,
 * then reads the file afresh. It writes through appendRecord or replaceFile, and only once that
 * write succeeds does it pass a Change to the log set by recordChangesIn. load and mealTotals read
 * only whole records, so a trailing partial record adds nothing to the list or the totals.
 */
#include "store/mealstore.h"

#include "store/fields.h"
#include "store/mealslots.h"
#include "store/numtext.h"
#include "store/recordfile.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace store {

std::optional<double> MealTotals::fatShare() const
{
    // Zero calories give nothing rather than a division by zero; fat 10 and cal 300 give 90 / 300
    // = 0.3.
    if (cal == 0)
        return std::nullopt;
    return fatCalories() / cal;
}

namespace {

// The slot and date fields of a record of `meal`.
void stamp(MealRecord& record, const MealId& meal)
{
    // Only the slot and date fields are written, so copy can restamp a record and keep every other
    // byte.
    setField(record.slot, slotName(meal.slot));
    setField(record.date, dateBoxText(meal.date));
}

// The number of whole records in the file; 0 when it is missing.
long long wholeRecords(const QString& path) { return std::max(0LL, fileState(path).size) / kMealRecordSize; }

} // namespace

MealStore::MealStore(QString directory) : directory_(std::move(directory)) {}

void MealStore::report(Change change) const
{
    if (log_)
        log_->made(std::move(change));
}

QString MealId::mealfile() const { return date.isValid() ? mealFileName(date, slot) : QString(); }

QString MealStore::mealPath(const MealId& meal) const { return QDir(directory_).filePath(meal.mealfile()); }

Status MealStore::load(const MealId& id, Meal& meal) const
{
    // Reset first, so a failed or empty load leaves an empty Meal with `empty` still true.
    meal = Meal();
    const QString path = mealPath(id);
    Presence presence;
    // A missing or emptied file returns the check's own status, which is ok, so the caller gets
    // success with an empty meal.
    if (Status checked = removeWhenEmpty(path, presence); !checked.ok() || presence != Presence::Holds)
        return checked;

    std::string bytes;
    if (Status read = readWholeFile(path, bytes); !read.ok())
        return read;
    meal.empty = false;
    // Integer division drops a trailing partial record: a file of 2.5 records gives 2 entries.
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
    // The loop stops before any partial record, matching the count used by load.
    for (std::size_t at = 0; at + kMealRecordSize <= bytes.size(); at += kMealRecordSize) {
        const MealRecord record = mealRecordFromBytes(bytes.data() + at);
        // Each value is scaled by servings: fat "10" with servings "1.5" adds 15.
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
    // Nothing comes back when no 3-character text can hold the value.
    const std::optional<std::string> servingsText = servingsFieldText(*servings);
    if (!servingsText) {
        return Status::refused(QStringLiteral("%1 servings cannot be recorded: the number of servings is kept in "
                                              "3 characters, such as 1.5, 100 or .25.")
                                   .arg(servingsAnswer.trimmed()));
    }

    MealRecord record; // all NUL; `spare` stays so
    stamp(record, meal);
    record.name = food.name;
    record.fat = food.fat;
    record.carb = food.carb;
    record.prot = food.prot;
    record.cal = food.cal;
    setFieldBytes(record.servings, *servingsText);

    const QString path = mealPath(meal);
    // The lock is taken only after the answer is checked, so a refused answer never waits on it.
    const DirectoryLock lock(directory_);
    if (!lock.status().ok())
        return lock.status();
    const auto bytes = toBytes(record);
    // The whole-record count is read before the append and reported as the new entry's position.
    const long long count = wholeRecords(path);
    if (Status appended = appendRecord(path, {bytes.data(), bytes.size()}); !appended.ok())
        return appended;
    report(Change::append(meal.mealfile(), kMealRecordSize, count, std::string(bytes.data(), bytes.size())));
    return Status::done();
}

int nearestEntry(const std::vector<MealRecord>& records, int position, const MealRecord& expected)
{
    const auto count = static_cast<long long>(records.size());
    const auto holds = [&](long long entry) {
        return entry >= 0 && entry < count && records[static_cast<std::size_t>(entry)] == expected;
    };
    // With reach = max(position, count), the downward probe can reach index 0 and the upward probe
    // index count - 1. For position 2 and matches at 0 and 4, distance 2 tries 0 first and returns
    // it, so the earlier of two equally near entries wins.
    const long long reach = std::max<long long>(position, count);
    for (long long distance = 0; distance <= reach; ++distance) {
        if (holds(position - distance))
            return static_cast<int>(position - distance);
        if (holds(position + distance))
            return static_cast<int>(position + distance);
    }
    return -1;
}

Status MealStore::remove(const MealId& meal, int position, const MealRecord* expected)
{
    const QString path = mealPath(meal);
    const DirectoryLock lock(directory_);
    if (!lock.status().ok())
        return lock.status();
    Presence presence;
    if (Status checked = removeWhenEmpty(path, presence); !checked.ok())
        return checked;
    // An empty file has just been deleted by removeWhenEmpty; the removal is refused.
    if (presence != Presence::Holds)
        return Status::refused(QStringLiteral("The meal holds no foods."));
    std::string bytes;
    if (Status read = readWholeFile(path, bytes); !read.ok())
        return read;
    if (expected) {
        std::vector<MealRecord> records;
        for (std::size_t at = 0; at + kMealRecordSize <= bytes.size(); at += kMealRecordSize)
            records.push_back(mealRecordFromBytes(bytes.data() + at));
        // The position given only seeds the search; the entry that now holds the expected bytes is
        // removed.
        position = nearestEntry(records, position, *expected);
        if (position < 0) {
            return Status::refused(QStringLiteral("%1 was removed or changed by another program meanwhile; "
                                                  "nothing was removed.")
                                       .arg(fieldValue(expected->name).trimmed()));
        }
    }
    const std::size_t count = bytes.size() / kMealRecordSize;
    // Without `expected`, the position is checked only against the number of whole records.
    if (position < 0 || static_cast<std::size_t>(position) >= count)
        return Status::refused(QStringLiteral("The meal has no entry at position %1.").arg(position));

    // Every other record, and any partial record at the end, stays byte for byte.
    const std::size_t offset = static_cast<std::size_t>(position) * kMealRecordSize;
    std::string removed = bytes.substr(offset, kMealRecordSize);
    // The anchor is the record just before the removed one, empty at position 0; it goes to the
    // Change with the removed bytes.
    std::string anchor = position > 0 ? bytes.substr(offset - kMealRecordSize, kMealRecordSize) : std::string();
    bytes.erase(offset, kMealRecordSize);
    if (Status replaced = replaceFile(path, bytes); !replaced.ok())
        return replaced;
    report(Change::remove(meal.mealfile(), kMealRecordSize, position, std::move(removed), std::move(anchor)));
    return Status::done();
}

Status MealStore::copy(const MealId& from, const MealId& to, int& copied)
{
    copied = 0;
    // MealIds compare by the defaulted ==, so the same date and slot counts as the same meal.
    if (from == to)
        return Status::refused(QStringLiteral("A meal cannot be copied to itself; choose another date or slot."));
    const QString source = mealPath(from);
    const QString target = mealPath(to);
    const DirectoryLock lock(directory_);
    if (!lock.status().ok())
        return lock.status();
    std::string bytes;
    // A missing source leaves `bytes` empty, and the count check below refuses it.
    if (QFile::exists(source)) {
        if (Status read = readWholeFile(source, bytes); !read.ok())
            return read;
    }
    const std::size_t count = bytes.size() / kMealRecordSize;
    if (count == 0)
        return Status::refused(QStringLiteral("The meal %1 holds no foods; nothing was copied.").arg(from.mealfile()));

    std::string copies;
    copies.reserve(count * kMealRecordSize);
    for (std::size_t i = 0; i < count; ++i) {
        MealRecord record = mealRecordFromBytes(bytes.data() + i * kMealRecordSize);
        // Each copy is restamped for `to`; its name, values and servings stay as read.
        stamp(record, to);
        const auto recordBytes = toBytes(record);
        copies.append(recordBytes.data(), recordBytes.size());
    }
    // One write: the copies are all there or none is.
    std::string written;
    if (QFile::exists(target)) {
        if (Status read = readWholeFile(target, written); !read.ok())
            return read;
    }
    const auto existing = static_cast<long long>(written.size() / kMealRecordSize);
    // Any partial record at the end of the target is cut off, so the copies start on a record
    // boundary at index `existing`.
    written.resize(static_cast<std::size_t>(existing) * kMealRecordSize);
    if (Status replaced = replaceFile(target, written + copies); !replaced.ok())
        return replaced;
    copied = static_cast<int>(count);
    // The copies are reported only after replaceFile has written them, starting at the target's
    // former whole-record count.
    report(Change::append(to.mealfile(), kMealRecordSize, existing, std::move(copies)));
    return Status::done();
}

} // namespace store
