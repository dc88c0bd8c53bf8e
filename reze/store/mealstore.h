#pragma once
// The meal store: one file of MealRecords per date and slot, in a directory.
// Every operation opens the file of the selected meal itself; nothing is kept
// open between calls.
//
// Each change holds the lock on the directory (see DirectoryLock). Removing an
// entry writes the file without it beside the old one and renames
// it over, keeping every other record byte for byte.

#include "store/changes.h"
#include "store/records.h"
#include "store/status.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>
#include <string_view>
#include <vector>

namespace store {

struct MealTotals {
    double fat = 0;
    double carb = 0;
    double prot = 0;
    double cal = 0;

    MealTotals& operator+=(const MealTotals& sums)
    {
        fat += sums.fat;
        carb += sums.carb;
        prot += sums.prot;
        cal += sums.cal;
        return *this;
    }
    double fatCalories() const { return fat * 9; }
    // fat calories / calories; nothing when the calorie total is 0.
    std::optional<double> fatShare() const;
};

struct Meal {
    // True when the meal file was missing or of length 0 (and is gone now).
    bool empty = true;
    std::vector<MealRecord> records; // whole records, in record order
    MealTotals totals;
};

// The four sums over the whole records in `bytes`, a meal file's contents:
// each value times the record's servings. A partial record at the end counts
// nothing.
MealTotals mealTotals(std::string_view bytes);

// One meal: a date and a slot (0..5).
struct MealId {
    QDate date;
    int slot = 0;

    // "mmddyyyy" and the slot name: the `mealfile` of the meal; empty while
    // no date is chosen.
    QString mealfile() const;
    bool operator==(const MealId&) const = default;
};

// The entry of `records` that holds exactly `expected`: `position` when it
// does, else the nearest such entry (the earlier one of two as near); -1
// when none does.
int nearestEntry(const std::vector<MealRecord>& records, int position, const MealRecord& expected);

class MealStore {
public:
    // Meal files live in `directory`.
    explicit MealStore(QString directory = QStringLiteral("."));

    QString mealPath(const MealId& meal) const;

    // Reads the meal with its four totals. A file of length 0 is deleted and
    // the meal reported empty; a missing file is an empty meal. A trailing
    // partial record is never read and never removed.
    Status load(const MealId& id, Meal& meal) const;

    // Appends `food` with the servings answer typed by the user, the slot box
    // name and the date box text of the meal. An answer that is not a number
    // above 0, or whose value no 3-character text holds, is refused and
    // nothing is written.
    Status add(const MealId& meal, const FoodRecord& food, QStringView servingsAnswer);

    // Removes the entry at `position` (from 0). A file of length 0 is deleted
    // and the removal refused; so is a position that names no entry.
    //
    // With `expected`, the entry removed is the one that holds those bytes in
    // the file as it is now: at `position` when it is still there, else the
    // nearest such entry (another program may have removed or added entries
    // before it). When no entry holds them any more, the removal is refused
    // and nothing changes.
    Status remove(const MealId& meal, int position, const MealRecord* expected = nullptr);

    // Appends the entries of meal `from`, in order, to meal `to`: each copy
    // keeps its bytes but for the slot and date fields, written for `to` as
    // add() writes them. Refused, with nothing written, when `from` holds no
    // whole record or is `to`. `copied` is the number of entries copied.
    Status copy(const MealId& from, const MealId& to, int& copied);

    // Every change made through this object from now on is reported to `log`
    // (none when null) once it is on disk.
    void recordChangesIn(ChangeLog* log) { log_ = log; }

private:
    void report(Change change) const;

    QString directory_;
    ChangeLog* log_ = nullptr;
};

} // namespace store
