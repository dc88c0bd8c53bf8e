#pragma once
// Reading the meals of many days for the history report and the trends: the
// data directory is opened once, each meal file is opened relative to it and
// read with one call into a buffer kept for the next. What is read, what an
// empty file does (the report deletes it, the trends leave it) and what a
// failure says are those of MealStore::load. One folder per thread: several
// may read one directory at once.

#include "store/mealstore.h"

#include <QString>
#include <string>

namespace store {

// One meal as the report needs it.
struct MealSummary {
    bool empty = true;
    int records = 0; // whole records
    // The `slot` field of the file's last record, all 10 bytes.
    std::string lastSlotField;
    MealTotals totals;
};

class MealFolder {
public:
    enum class EmptyFiles { Delete, Keep };
    explicit MealFolder(const QString& directory, EmptyFiles empty = EmptyFiles::Delete);
    ~MealFolder();
    MealFolder(const MealFolder&) = delete;
    MealFolder& operator=(const MealFolder&) = delete;

    Status load(const MealId& id, MealSummary& meal);

private:
    QString directory_;
    EmptyFiles emptyFiles_;
    int fd_ = -1;        // the directory, -1 when it cannot be opened
    std::string buffer_; // the last file read
};

} // namespace store
