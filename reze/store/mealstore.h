#pragma once
// The meal store: one file of MealRecords per date and slot, in a directory.
// Every operation opens the file of the selected meal itself; nothing is kept
// open between calls.
//
// Each change holds the lock on the directory (see DirectoryLock). Removing an
// entry writes the file without it beside the old one and renames
// it over, keeping every other record byte for byte.

#include "store/records.h"
#include "store/status.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace store {

struct MealTotals {
    double fat = 0;
    double carb = 0;
    double prot = 0;
    double cal = 0;

    double fatCalories() const { return fat * 9; }
    // fat calories / calories; nothing when the calorie total is 0.
    std::optional<double> fatShare() const;
};

struct Meal {
    // True when the meal file was missing or of length 0 (and is gone now).
    bool empty = true;
    std::vector<MealRecord> records;  // whole records, in record order
    MealTotals totals;
};

class MealStore {
public:
    // Meal files live in `directory`.
    explicit MealStore(QString directory = QStringLiteral("."));

    // Chooses the meal of `date` and `slot` (0..5): `mealfile` becomes
    // "mmddyyyy" and the slot name.
    void select(const QDate& date, int slot);
    const QString& mealfile() const { return mealfile_; }
    QString mealPath() const;

    // Reads the selected meal with its four totals. A file of length 0 is
    // deleted and the meal reported empty; a missing file is an empty meal.
    // A trailing partial record is never read and never removed.
    Status load(Meal& meal) const;

    // Appends `food` with the servings answer typed by the user, the slot box
    // name and the date box text of the selected meal. An answer that is not
    // a number, or whose value no 3-character text holds, is refused and
    // nothing is written.
    Status add(const FoodRecord& food, QStringView servingsAnswer);

    // Removes the entry at `position` (from 0). A file of length 0 is deleted
    // and the removal refused; so is a position that names no entry.
    Status remove(int position);

private:
    QString directory_;
    QDate date_;
    int slot_ = 0;
    QString mealfile_;
};

}  // namespace store
