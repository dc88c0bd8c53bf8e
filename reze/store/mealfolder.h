#pragma once
// Reading the meals of many days in date order, for the history report: the
// data directory is opened once, each meal file is opened relative to it and
// read with one call, and the files of some weeks ahead are read at once, by
// two threads when the machine has two cores. What is read, what an empty file does (it is
// deleted) and what a failure says are those of MealStore::load.

#include "store/mealstore.h"

#include <QDate>
#include <QString>
#include <string>
#include <vector>

namespace store {

// One meal as the report needs it.
struct MealSummary {
    bool empty = true;
    // The `slot` field of the file's last record, all 10 bytes.
    std::string lastSlotField;
    MealTotals totals;
};

class MealFolder {
public:
    // The meals of `directory` up to `last`, the last day that will be asked for.
    MealFolder(const QString& directory, const QDate& last);
    ~MealFolder();
    MealFolder(const MealFolder&) = delete;
    MealFolder& operator=(const MealFolder&) = delete;

    // The meal `id`: read with the meals of the weeks that follow it, or
    // read already with those before it.
    Status load(const MealId& id, MealSummary& meal);

private:
    struct Loaded {
        Status status = Status::done();
        MealSummary meal;
    };
    void readAhead(const QDate& first);
    Status read(const MealId& id, MealSummary& meal, std::string& buffer) const;

    QString directory_;
    QDate last_;
    int fd_ = -1;               // the directory, -1 when it cannot be opened
    QDate first_;               // the first day read ahead
    std::vector<Loaded> ahead_; // its meals and those of the days after, by day and slot
};

} // namespace store
