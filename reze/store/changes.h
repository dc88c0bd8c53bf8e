#pragma once
// Changes to the record files as values, so that they can be undone and made
// again for as long as the program runs.
//
// A change names its file (reze.dat or a meal file) by its name in the data
// directory and holds the bytes of the records it touched, before and after.
// Undoing or redoing it works on the files as they are on disk then, under
// the directory's lock: the records are found again by their bytes (at their
// old place first), and when a file no longer holds what the change expects
// (another program changed or removed those records meanwhile) the step is
// refused and nothing is written.

#include "store/status.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace store {

struct Change {
    enum class Kind {
        Append,  // `after` written after the last whole record
        Insert,  // `after` put back after the record `anchor` (at the start when empty)
        Remove,  // `before` taken out; `anchor` is the record that preceded it
                 // (none past the first record: the undo of an Append)
        Replace, // `before` written over with `after`, of the same length
    };
    Kind kind = Kind::Append;
    QString file;               // name in the data directory
    std::size_t recordSize = 0; // kFoodRecordSize or kMealRecordSize
    long long at = 0;           // record index (from 0) where it was made
    std::string before;         // whole records
    std::string after;          // whole records
    std::string anchor;         // one record or none

    // The records of `kind` Append added after `count` whole records.
    static Change append(QString file, std::size_t recordSize, long long count, std::string records);
    static Change remove(QString file, std::size_t recordSize, long long at, std::string records, std::string anchor);
    static Change replace(QString file, std::size_t recordSize, long long at, std::string before, std::string after);

    // The change that takes this one back.
    Change inverse() const;
    // How many records it adds (negative: removes).
    long long recordsAdded() const;
};

// One step of undo: what one command changed, with its name for the Edit
// menu ("Delete Cheddar").
struct Step {
    QString name;
    std::vector<Change> changes;
};

// What a step does to the files of `directory`: every file it touches is read
// as it is on disk under the directory's lock, every change is checked
// against it first, and only when all of them match are the files written
// (beside and renamed over). A meal file left without records is deleted, as
// the meal store treats an empty one.
Status undoStep(const QString& directory, const Step& step);
Status redoStep(const QString& directory, const Step& step);

// The name a step gets from what it changed: "New food Cheddar", "Edit
// Cheddar", "Delete Cheddar", "Add Cheddar to Dinner 03/06/26", "Remove
// Cheddar from Dinner 03/06/26", "Add 3 foods".
QString stepName(const std::vector<Change>& changes);

// Where the food database and the meal store report the changes they made.
// A change made outside a group is a step of its own; the changes made while
// a Group lives are one step, and appends to one file within it merge into
// one change (the foods of one import are one Append of N records).
class ChangeLog {
public:
    using Listener = std::function<void(const Step&)>;
    void setListener(Listener listener) { listener_ = std::move(listener); }

    void made(Change change);

    class Group {
    public:
        // With no name, the step is named by stepName().
        explicit Group(ChangeLog& log, QString name = {});
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

    private:
        ChangeLog& log_;
        QString name_;
    };

private:
    void publish(Step step);

    Listener listener_;
    int depth_ = 0;
    std::vector<Change> open_;
};

} // namespace store
