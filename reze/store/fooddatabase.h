#pragma once
// The food database reze.dat: one open handle for the life of the program,
// records numbered from 1.
//
// The whole file is held in memory beside its name index (list order and
// signatures, see NameIndex), kept up to date by every change, so that
// rebuilding the food list for a search needs no reading and no sorting. Every change reaches the disk
// before the call returns; a deletion rewrites the file beside the old one and
// renames it over, so a crash leaves the old file or the new one, whole.
//
// Other programs (the data tool, a second window) may change reze.dat at any
// moment. Every change therefore holds the lock on the data directory and
// works on the file as it is on disk then: the copy in memory is read again
// first when the file changed since it was read.

#include "store/changes.h"
#include "store/foodlist.h"
#include "store/namescan.h"
#include "store/recordfile.h"
#include "store/records.h"
#include "store/status.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace store {

class FoodDatabase final : public FoodList {
public:
    static constexpr const char* kFileName = "reze.dat";

    FoodDatabase() = default;
    ~FoodDatabase();
    FoodDatabase(const FoodDatabase&) = delete;
    FoodDatabase& operator=(const FoodDatabase&) = delete;

    // Opens `path` (normally "<dir>/reze.dat"), creating an empty file when it
    // is missing. A trailing partial record is kept on disk and never read.
    // A file that may be read but not written is opened for reading only.
    Status open(const QString& path);
    bool isOpen() const { return fd_ >= 0; }

    // Why changes cannot be saved: the file or its folder may not be written.
    // Empty when they can. Every change is refused while the file is
    // read-only.
    QString readOnlyReason() const;
    const QString& path() const { return path_; }

    // The number of whole records.
    int foodcount() const { return count_; }

    // True when `record` names a record: 1 <= record <= foodcount().
    bool hasFood(int record) const { return record >= 1 && record <= count_; }

    // Record `record`. A number that names no record (a stale one, after a
    // deletion) gives a record that was never assigned: all NULs.
    FoodRecord readFood(int record) const;

    // Reads the file again when another program changed it since it was last
    // read or written here. True when the copy in memory changed.
    bool refresh();

    // The number of the record that holds exactly `food`: `hint` when it
    // still does, else the first such record; 0 when none does.
    int locate(const FoodRecord& food, int hint = 0) const;

    // Overwrites record `record`; foodcount() unchanged. With `expected`, the
    // record written over is the one that holds those bytes on disk (it may
    // have moved when another program deleted a food before it); when no
    // record holds them any more, the write is refused.
    Status writeFood(int record, const FoodRecord& food, const FoodRecord* expected = nullptr);

    // Writes the food as record foodcount() + 1.
    Status appendFood(const FoodRecord& food);

    // Writes the foods as records foodcount() + 1 on, all of them or none:
    // the file with them is written beside the old one and renamed over it,
    // under one lock, so that a failure or a crash leaves it without any.
    Status appendFoods(const std::vector<FoodRecord>& foods);

    // Removes record `record`; later records move up by one. A number that
    // names no record is refused and changes nothing. With `expected`, the
    // record removed is the one that holds those bytes, as for writeFood.
    Status deleteFood(int record, const FoodRecord* expected = nullptr);

    // The food list for the two search terms (see searchTerm()): the foods
    // whose upper-case name starts with `incrterm` and holds every word of
    // `strterm` (an empty term is no filter), in list order, that is by entry
    // text without regard to case, ties in record order.
    Listing listing(const QString& incrterm, const QString& strterm) const override;

    // The list entry of record `record` (see foodEntryText()).
    QString entryText(int record) const override;

    // Bytes of memory held for the database.
    std::size_t memoryBytes() const;

    // Every change made through this object from now on is reported to `log`
    // (none when null) once it is on disk.
    void recordChangesIn(ChangeLog* log) { log_ = log; }

private:
    const char* recordBytes(std::uint32_t index) const { return image_.data() + std::size_t(index) * kFoodRecordSize; }
    void close();
    Status load();
    Status reloadIfChanged(bool& changed);
    // Under `lock`, brings the copy in memory up to the file on disk.
    Status readyToChange(const DirectoryLock& lock);
    Status refuseWhenReadOnly() const;
    Status findOnDisk(int& record, const FoodRecord& expected);
    void rememberDiskState();
    void report(Change change) const;

    QString path_;
    int fd_ = -1;
    int count_ = 0;
    QString readOnly_;  // why the file was opened for reading only
    std::string image_; // the file as on disk, partial record included
    NameIndex index_;   // list order and search

    // What the file looked like when it was last read or written here.
    FileState seen_;
    ChangeLog* log_ = nullptr;
};

} // namespace store
