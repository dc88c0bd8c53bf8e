#include "store/fooddatabase.h"

#include "store/cp1252.h"
#include "store/fields.h"
#include "store/foodtexts.h"
#include "store/namescan.h"
#include "store/recordfile.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace store {
namespace {

// A search term as the bytes the upper-case names are compared with.
std::string termBytes(const QString& term) { return upperCp1252(toCp1252(term)); }

} // namespace

FoodDatabase::~FoodDatabase() { close(); }

void FoodDatabase::close() { closeFile(fd_); }

Status FoodDatabase::open(const QString& path)
{
    path_ = path;
    return load();
}

// (Re)opens the file by its name, which may name a new file since another
// program replaced it, and reads it whole.
Status FoodDatabase::load()
{
    close();
    count_ = 0;
    image_.clear();
    index_.clear();
    seen_ = FileState();
    // The foods can be shown from a file that cannot be written; changes are
    // refused then, with the reason.
    if (Status opened = openForChanges(path_, fd_, readOnly_); !opened.ok())
        return opened;
    // What is read is what the handle names, and the state is taken before
    // reading: a change made meanwhile shows as a change next time.
    seen_ = fileState(fd_);
    if (Status read = readAll(fd_, path_, image_); !read.ok()) {
        close();
        return read;
    }
    if (image_.empty())
        syncDirectoryOf(path_); // the file may be new
    count_ = static_cast<int>(std::min<std::size_t>(image_.size() / kFoodRecordSize, INT32_MAX));
    index_.build(image_.data(), static_cast<std::size_t>(count_));
    return Status::done();
}

void FoodDatabase::report(Change change) const
{
    if (log_)
        log_->made(std::move(change));
}

// After a write of our own, made under the lock: the handle names the file.
void FoodDatabase::rememberDiskState() { seen_ = fileState(fd_); }

Status FoodDatabase::reloadIfChanged(bool& changed)
{
    // The name may lead to another file now (a rewrite renames a new file
    // over the old one), or the file may have changed in place.
    changed = !isOpen() || fileState(path_) != seen_;
    return changed ? load() : Status::done();
}

QString FoodDatabase::readOnlyReason() const
{
    if (!readOnly_.isEmpty() || !isOpen())
        return readOnly_;
    return unwritableFolderReason(path_);
}

Status FoodDatabase::refuseWhenReadOnly() const
{
    if (readOnly_.isEmpty())
        return Status::done();
    return Status::refused(readOnly_ + QStringLiteral(". The food database can be read but not changed."));
}

Status FoodDatabase::readyToChange(const DirectoryLock& lock)
{
    if (!lock.status().ok())
        return lock.status();
    bool changed = false;
    if (Status synced = reloadIfChanged(changed); !synced.ok())
        return synced;
    return refuseWhenReadOnly();
}

bool FoodDatabase::refresh()
{
    if (path_.isEmpty())
        return false;
    bool changed = false;
    (void)reloadIfChanged(changed);
    return changed;
}

int FoodDatabase::locate(const FoodRecord& food, int hint) const
{
    const auto bytes = toBytes(food);
    const auto holds = [&](int record) {
        return std::memcmp(recordBytes(static_cast<std::uint32_t>(record - 1)), bytes.data(), bytes.size()) == 0;
    };
    if (hasFood(hint) && holds(hint))
        return hint;
    for (int record = 1; record <= count_; ++record) {
        if (holds(record))
            return record;
    }
    return 0;
}

// Finds the record that holds `expected` in the file as it is now. A change
// of the same size within the file system's time resolution would not show
// in its size or time, so the record itself is read back from the disk.
Status FoodDatabase::findOnDisk(int& record, const FoodRecord& expected)
{
    if (hasFood(record)) {
        char onDisk[kFoodRecordSize];
        const long long offset = static_cast<long long>(record - 1) * static_cast<long long>(kFoodRecordSize);
        if (!readAt(fd_, offset, onDisk, sizeof onDisk) ||
            std::memcmp(onDisk, recordBytes(static_cast<std::uint32_t>(record - 1)), sizeof onDisk) != 0) {
            if (Status reloaded = load(); !reloaded.ok())
                return reloaded;
        }
    }
    record = locate(expected, record);
    if (record == 0) {
        return Status::refused(QStringLiteral("%1 was changed or deleted by another program meanwhile; "
                                              "nothing was written.")
                                   .arg(fieldValue(expected.name).trimmed()));
    }
    return Status::done();
}

FoodRecord FoodDatabase::readFood(int record) const
{
    if (!hasFood(record))
        return FoodRecord();
    return foodRecordFromBytes(recordBytes(static_cast<std::uint32_t>(record - 1)));
}

Status FoodDatabase::writeFood(int record, const FoodRecord& food, const FoodRecord* expected)
{
    const DirectoryLock lock(directoryOf(path_));
    if (Status ready = readyToChange(lock); !ready.ok())
        return ready;
    if (expected) {
        if (Status found = findOnDisk(record, *expected); !found.ok())
            return found;
    }
    if (!hasFood(record))
        return Status::refused(QStringLiteral("There is no food number %1.").arg(record));
    const auto index = static_cast<std::uint32_t>(record - 1);
    const auto bytes = toBytes(food);
    const long long offset = static_cast<long long>(index) * kFoodRecordSize;
    if (Status written = writeAt(fd_, path_, offset, {bytes.data(), bytes.size()}); !written.ok())
        return written;
    rememberDiskState();
    std::string before(recordBytes(index), kFoodRecordSize);
    index_.remove(index, false);
    std::memcpy(image_.data() + offset, bytes.data(), bytes.size());
    index_.insert(image_.data(), index);
    report(Change::replace(QFileInfo(path_).fileName(), kFoodRecordSize, index, std::move(before),
                           std::string(bytes.data(), bytes.size())));
    return Status::done();
}

Status FoodDatabase::appendFood(const FoodRecord& food)
{
    if (!isOpen())
        return Status::refused(QStringLiteral("The food database is not open."));
    const DirectoryLock lock(directoryOf(path_));
    if (Status ready = readyToChange(lock); !ready.ok())
        return ready;
    if (count_ == INT32_MAX)
        return Status::refused(QStringLiteral("The food database is full."));
    const auto bytes = toBytes(food);
    const long long offset = static_cast<long long>(count_) * kFoodRecordSize;
    if (Status written = writeAt(fd_, path_, offset, {bytes.data(), bytes.size()}); !written.ok())
        return written;
    rememberDiskState();
    // The new record covers any partial record at the end of the file.
    image_.resize(static_cast<std::size_t>(offset));
    image_.append(bytes.data(), bytes.size());
    ++count_;
    index_.insert(image_.data(), static_cast<std::uint32_t>(count_ - 1));
    report(Change::append(QFileInfo(path_).fileName(), kFoodRecordSize, count_ - 1,
                          std::string(bytes.data(), bytes.size())));
    return Status::done();
}

Status FoodDatabase::appendFoods(const std::vector<FoodRecord>& foods)
{
    if (!isOpen())
        return Status::refused(QStringLiteral("The food database is not open."));
    const DirectoryLock lock(directoryOf(path_));
    if (Status ready = readyToChange(lock); !ready.ok())
        return ready;
    if (foods.size() > static_cast<std::size_t>(INT32_MAX - count_))
        return Status::refused(QStringLiteral("The food database is full."));
    if (foods.empty())
        return Status::done();
    // The new records cover any partial record at the end, as appendFood's do.
    const std::size_t kept = static_cast<std::size_t>(count_) * kFoodRecordSize;
    std::string grown;
    grown.reserve(kept + foods.size() * kFoodRecordSize);
    grown.append(image_, 0, kept);
    for (const FoodRecord& food : foods) {
        const auto bytes = toBytes(food);
        grown.append(bytes.data(), bytes.size());
    }
    if (Status replaced = replaceFile(path_, grown); !replaced.ok())
        return replaced;

    // The handle must name the new file from now on.
    close();
    const Status reopened = openForChanges(path_, fd_, readOnly_);
    image_.swap(grown);
    const int before = count_;
    count_ += static_cast<int>(foods.size());
    index_.build(image_.data(), static_cast<std::size_t>(count_));
    if (!reopened.ok())
        return reopened;
    rememberDiskState();
    report(Change::append(QFileInfo(path_).fileName(), kFoodRecordSize, before, image_.substr(kept)));
    return Status::done();
}

Status FoodDatabase::deleteFood(int record, const FoodRecord* expected)
{
    const DirectoryLock lock(directoryOf(path_));
    if (!lock.status().ok())
        return lock.status();
    // The file is rewritten whole, so it is read whole first: the kept
    // records are those on disk now, never those of an older copy.
    if (Status reloaded = load(); !reloaded.ok())
        return reloaded;
    if (Status writable = refuseWhenReadOnly(); !writable.ok())
        return writable;
    if (expected) {
        record = locate(*expected, record);
        if (record == 0) {
            return Status::refused(QStringLiteral("%1 was changed or deleted by another program meanwhile; "
                                                  "nothing was deleted.")
                                       .arg(fieldValue(expected->name).trimmed()));
        }
    }
    if (!hasFood(record))
        return Status::refused(QStringLiteral("There is no food number %1.").arg(record));
    const auto index = static_cast<std::uint32_t>(record - 1);
    const std::size_t offset = std::size_t(index) * kFoodRecordSize;

    std::string kept;
    kept.reserve(image_.size() - kFoodRecordSize);
    kept.append(image_, 0, offset);
    kept.append(image_, offset + kFoodRecordSize); // later records and any partial record
    if (Status replaced = replaceFile(path_, kept); !replaced.ok())
        return replaced;

    std::string removed = image_.substr(offset, kFoodRecordSize);
    std::string anchor = index > 0 ? image_.substr(offset - kFoodRecordSize, kFoodRecordSize) : std::string();

    // The handle must name the new file from now on.
    close();
    const Status reopened = openForChanges(path_, fd_, readOnly_);
    image_.swap(kept);
    --count_;
    index_.remove(index, true);
    report(Change::remove(QFileInfo(path_).fileName(), kFoodRecordSize, index, std::move(removed), std::move(anchor)));
    if (!reopened.ok())
        return reopened;
    rememberDiskState();
    return Status::done();
}

Listing FoodDatabase::listing(const QString& incrterm, const QString& strterm) const
{
    return index_.find(image_.data(), termBytes(incrterm), termBytes(strterm));
}

QString FoodDatabase::entryText(int record) const { return foodEntryText(readFood(record)); }

std::size_t FoodDatabase::memoryBytes() const { return sizeof *this + image_.capacity() + index_.memoryBytes(); }

} // namespace store
