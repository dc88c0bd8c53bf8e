/*
 * Makes record-file changes undoable by keeping them as byte values and replaying them against the
 * files as they are on disk. applyAll reads each touched file once into a FileImage under the
 * directory lock. It applies every change in order in memory, finding the records again by their
 * bytes, and writes files only when every change fits. ChangeLog gathers the changes that the
 * stores report into Steps. Its depth counter lets Groups nest, and only the outermost Group's
 * destructor publishes the gathered step to the listener.
 */
#include "store/changes.h"

#include "store/cp1252.h"
#include "store/mealslots.h"
#include "store/recordfile.h"
#include "store/records.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <map>
#include <unistd.h>

namespace store {

Change Change::append(QString file, std::size_t recordSize, long long count, std::string records)
{
    return {Kind::Append, std::move(file), recordSize, count, {}, std::move(records), {}};
}

Change Change::remove(QString file, std::size_t recordSize, long long at, std::string records, std::string anchor)
{
    return {Kind::Remove, std::move(file), recordSize, at, std::move(records), {}, std::move(anchor)};
}

Change Change::replace(QString file, std::size_t recordSize, long long at, std::string before, std::string after)
{
    return {Kind::Replace, std::move(file), recordSize, at, std::move(before), std::move(after), {}};
}

Change Change::inverse() const
{
    // Swapping makes the appended records the `before` that the Remove looks for, and makes
    // removed records the `after` that is put back.
    Change back = *this;
    std::swap(back.before, back.after);
    switch (kind) {
    case Kind::Append:
        // Found again by its bytes, at the end where it was written first.
        back.kind = Kind::Remove;
        // An empty anchor marks this Remove as the undo of an append, so inverting it again yields
        // an Append.
        back.anchor.clear();
        break;
    case Kind::Insert: back.kind = Kind::Remove; break;
    case Kind::Remove:
        // A removal that was the undo of an append is made again at the end.
        back.kind = anchor.empty() && at > 0 ? Kind::Append : Kind::Insert;
        break;
    case Kind::Replace: break;
    }
    return back;
}

long long Change::recordsAdded() const
{
    // For example, a Remove of 3 food records has before = 3 records and after = 0, giving -3; a
    // Replace gives 0.
    return (static_cast<long long>(after.size()) - static_cast<long long>(before.size())) /
           static_cast<long long>(recordSize);
}

namespace {

bool isFoodFile(const Change& change) { return change.recordSize == kFoodRecordSize; }

// The food name of the record that starts at `bytes`.
QString recordName(const Change& change, const std::string& bytes, std::size_t record = 0)
{
    // A food record starts with its name, while a meal record holds the name at
    // offsetof(MealRecord, name); `record` selects the nth record of a run.
    const std::size_t offset = record * change.recordSize + (isFoodFile(change) ? 0 : offsetof(MealRecord, name));
    // A run too short to hold a name yields an empty name rather than a read past the end.
    if (bytes.size() < offset + kNameWidth)
        return {};
    QString name = fromCp1252(std::string_view(bytes).substr(offset, kNameWidth));
    // NULs of a never-assigned field become spaces so that trimmed() removes them with the
    // padding.
    name.replace(QChar(0), QLatin1Char(' '));
    return name.trimmed();
}

// "Dinner 03/06/26" for the meal file "03062026Dinner".
QString mealName(const QString& file)
{
    // The first 8 characters are the date digits and the rest is the meal; when the digits do not
    // form a date, the meal alone is the name.
    const auto date = dateFromDigits(QStringView(file).left(8));
    return file.mid(8) + (date ? QLatin1Char(' ') + dateBoxText(*date) : QString());
}

// The whole record (from 0) where the run of records `run` starts in
// `bytes`: `hint` when it does there, else the first such place; -1 when none.
long long findRun(const std::string& bytes, std::size_t recordSize, const std::string& run, long long hint)
{
    // A trailing partial record is left out of `count`, so a run is never matched across it.
    const auto count = static_cast<long long>(bytes.size() / recordSize);
    const auto length = static_cast<long long>(run.size() / recordSize);
    const auto holds = [&](long long at) {
        return at >= 0 && at + length <= count && bytes.compare(std::size_t(at) * recordSize, run.size(), run) == 0;
    };
    // Trying the old place first keeps a change on its own record when identical records exist
    // elsewhere; otherwise the leftmost match wins.
    if (holds(hint))
        return hint;
    for (long long at = 0; at + length <= count; ++at) {
        if (holds(at))
            return at;
    }
    return -1;
}

Status changedMeanwhile(const Change& change, const std::string& expected)
{
    return Status::refused(QStringLiteral("%1 in %2 was changed or deleted by another program meanwhile; "
                                          "nothing was written.")
                               .arg(recordName(change, expected), change.file));
}

// Makes `change` to `bytes`, the file's contents, in memory.
Status applyTo(std::string& bytes, const Change& change)
{
    const std::size_t size = change.recordSize;
    // For example, 250 bytes with 100-byte records give whole = 200.
    const std::size_t whole = bytes.size() / size * size;
    switch (change.kind) {
    case Change::Kind::Append:
        // Over any partial record at the end, as an append writes.
        bytes.resize(whole);
        bytes += change.after;
        return Status::done();
    case Change::Kind::Insert: {
        long long at = 0;
        if (!change.anchor.empty()) {
            // The anchor is expected just before the insertion point, and the records go in right
            // after wherever it is found.
            const long long anchor = findRun(bytes, size, change.anchor, change.at - 1);
            if (anchor < 0)
                return changedMeanwhile(change, change.anchor);
            at = anchor + 1;
        }
        bytes.insert(std::size_t(at) * size, change.after);
        return Status::done();
    }
    case Change::Kind::Remove:
    case Change::Kind::Replace: {
        // For a Remove, `after` is empty, so replace() cuts the run out; for a Replace it
        // overwrites the run in place with the same length.
        const long long at = findRun(bytes, size, change.before, change.at);
        if (at < 0)
            return changedMeanwhile(change, change.before);
        bytes.replace(std::size_t(at) * size, change.before.size(), change.after);
        return Status::done();
    }
    }
    return Status::done();
}

// `exists` tells writeImage whether there is a file to delete or check; `mealFile` comes from the
// record size of the first change to that file.
struct FileImage {
    bool exists = false;
    bool mealFile = false;
    std::string bytes;
};

Status writeImage(const QString& path, const FileImage& image)
{
    const QByteArray name = QFile::encodeName(path);
    // An emptied meal file is deleted, and one already gone (ENOENT) counts as done; an emptied
    // food file is written empty instead.
    if (image.bytes.empty() && image.mealFile) {
        if (image.exists && ::unlink(name.constData()) != 0 && errno != ENOENT)
            return Status::refused(systemErrorText(QStringLiteral("Cannot delete"), path, errno));
        return Status::done();
    }
    // A rename would go past a file that may be read but not written.
    if (image.exists && ::access(name.constData(), W_OK) != 0)
        return Status::refused(systemErrorText(QStringLiteral("Cannot write"), path, errno));
    return replaceFile(path, image.bytes);
}

Status applyAll(const QString& directory, const std::vector<Change>& changes)
{
    // The lock is held from the first read to the last write and released when the function
    // returns.
    const DirectoryLock lock(directory);
    if (!lock.status().ok())
        return lock.status();
    std::map<QString, FileImage> files;
    for (const Change& change : changes) {
        const QString path = QDir(directory).filePath(change.file);
        // Each file is read once; later changes to the same file apply to the image that already
        // holds the earlier ones, so their order matters.
        auto [entry, isNew] = files.try_emplace(path);
        FileImage& image = entry->second;
        if (isNew) {
            image.mealFile = !isFoodFile(change);
            image.exists = QFile::exists(path);
            if (image.exists) {
                if (Status read = readWholeFile(path, image.bytes); !read.ok())
                    return read;
            }
        }
        // Any mismatch returns before anything is written.
        if (Status applied = applyTo(image.bytes, change); !applied.ok())
            return applied;
    }
    // Files are written one at a time in path order, stopping at the first write that fails.
    for (const auto& [path, image] : files) {
        if (Status written = writeImage(path, image); !written.ok())
            return written;
    }
    return Status::done();
}

} // namespace

Status undoStep(const QString& directory, const Step& step)
{
    std::vector<Change> back;
    // Changes are undone last to first, each replaced by its inverse, so each one meets the file
    // as it stood right after it was made.
    for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change)
        back.push_back(change->inverse());
    return applyAll(directory, back);
}

Status redoStep(const QString& directory, const Step& step) { return applyAll(directory, step.changes); }

QString stepName(const std::vector<Change>& changes)
{
    if (changes.empty())
        return {};
    const Change& change = changes.front();
    const long long added = change.recordsAdded();
    // A removal has an empty `after`, so its name is taken from the removed bytes.
    const QString name = recordName(change, change.after.empty() ? change.before : change.after);
    if (isFoodFile(change)) {
        switch (change.kind) {
        // An edit is named by the record as it was before.
        case Change::Kind::Replace: return QStringLiteral("Edit %1").arg(recordName(change, change.before));
        case Change::Kind::Remove:
            // For example, removing 3 foods gives added = -3 and "Delete 3 foods".
            return added == -1 ? QStringLiteral("Delete %1").arg(name) : QStringLiteral("Delete %1 foods").arg(-added);
        default:
            // Both Append and Insert land here.
            return added == 1 ? QStringLiteral("New food %1").arg(name) : QStringLiteral("Add %1 foods").arg(added);
        }
    }
    const QString meal = mealName(change.file);
    if (change.kind == Change::Kind::Remove)
        return QStringLiteral("Remove %1 from %2")
            .arg(added == -1 ? name : QStringLiteral("%1 foods").arg(-added), meal);
    return QStringLiteral("Add %1 to %2").arg(added == 1 ? name : QStringLiteral("%1 foods").arg(added), meal);
}

void ChangeLog::made(Change change)
{
    // Outside any group, each change is published at once as a step of its own.
    if (depth_ == 0) {
        std::vector<Change> one{std::move(change)};
        QString name = stepName(one);
        publish({std::move(name), std::move(one)});
        return;
    }
    if (!open_.empty()) {
        Change& last = open_.back();
        // Consecutive appends to one file merge: the records are concatenated, and the first
        // append's `at` is kept, so undo removes them all as one run.
        if (last.kind == Change::Kind::Append && change.kind == Change::Kind::Append && last.file == change.file) {
            last.after += change.after;
            return;
        }
    }
    open_.push_back(std::move(change));
}

void ChangeLog::publish(Step step)
{
    // A group that made no changes, or a log with no listener, publishes nothing.
    if (listener_ && !step.changes.empty())
        listener_(step);
}

// Groups nest; only the depth counter records the nesting.
ChangeLog::Group::Group(ChangeLog& log, QString name) : log_(log), name_(std::move(name)) { ++log_.depth_; }

ChangeLog::Group::~Group()
{
    // Only the outermost group publishes, so the names of inner groups are dropped.
    if (--log_.depth_ > 0)
        return;
    std::vector<Change> changes;
    // Swapping leaves open_ empty for the next group.
    changes.swap(log_.open_);
    QString name = name_.isEmpty() ? stepName(changes) : name_;
    log_.publish({std::move(name), std::move(changes)});
}

} // namespace store
