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

constexpr std::size_t kServingOffset = offsetof(FoodRecord, serving);

// Compares the serving fields of two records without regard to case.
int compareServings(const char* a, const char* b)
{
    for (std::size_t i = 0; i < kServingWidth; ++i) {
        const auto x = static_cast<unsigned char>(upperCp1252(a[kServingOffset + i]));
        const auto y = static_cast<unsigned char>(upperCp1252(b[kServingOffset + i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

void upperNameInto(const char* record, char* out)
{
    for (std::size_t i = 0; i < kNameWidth; ++i)
        out[i] = upperCp1252(record[i]);
}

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
    order_.clear();
    upper_.clear();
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
    buildOrder();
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
    removeFromOrder(index, false);
    std::memcpy(image_.data() + offset, bytes.data(), bytes.size());
    insertIntoOrder(index);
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
    insertIntoOrder(static_cast<std::uint32_t>(count_ - 1));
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
    buildOrder();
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
    removeFromOrder(index, true);
    report(Change::remove(QFileInfo(path_).fileName(), kFoodRecordSize, index, std::move(removed), std::move(anchor)));
    if (!reopened.ok())
        return reopened;
    rememberDiskState();
    return Status::done();
}

bool FoodDatabase::listsBefore(std::size_t position, std::uint32_t index, const char* indexUpper) const
{
    // True when the entry at `position` comes before record `index`.
    const int byName = std::memcmp(upperName(position), indexUpper, kNameWidth);
    if (byName != 0)
        return byName < 0;
    const std::uint32_t other = order_[position];
    const int byServing = compareServings(recordBytes(other), recordBytes(index));
    if (byServing != 0)
        return byServing < 0;
    return other < index;
}

void FoodDatabase::buildOrder()
{
    const auto n = static_cast<std::size_t>(count_);
    std::string names(n * kNameWidth, '\0');
    for (std::size_t i = 0; i < n; ++i)
        upperNameInto(recordBytes(static_cast<std::uint32_t>(i)), names.data() + i * kNameWidth);

    order_.resize(n);
    std::iota(order_.begin(), order_.end(), 0u);
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int byName = std::memcmp(names.data() + a * kNameWidth, names.data() + b * kNameWidth, kNameWidth);
        if (byName != 0)
            return byName < 0;
        const int byServing = compareServings(recordBytes(a), recordBytes(b));
        if (byServing != 0)
            return byServing < 0;
        return a < b;
    });

    upper_.resize(n * kNameWidth);
    for (std::size_t p = 0; p < n; ++p)
        std::memcpy(upper_.data() + p * kNameWidth, names.data() + order_[p] * std::size_t(kNameWidth), kNameWidth);
}

void FoodDatabase::insertIntoOrder(std::uint32_t index)
{
    char upper[kNameWidth];
    upperNameInto(recordBytes(index), upper);
    // Binary search for the first entry that does not list before the record.
    std::size_t lo = 0;
    std::size_t hi = order_.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (listsBefore(mid, index, upper))
            lo = mid + 1;
        else
            hi = mid;
    }
    order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(lo), index);
    upper_.insert(lo * kNameWidth, upper, kNameWidth);
}

void FoodDatabase::removeFromOrder(std::uint32_t index, bool renumber)
{
    const auto it = std::find(order_.begin(), order_.end(), index);
    if (it != order_.end()) {
        const auto position = static_cast<std::size_t>(it - order_.begin());
        order_.erase(it);
        upper_.erase(position * kNameWidth, kNameWidth);
    }
    if (renumber) {
        for (std::uint32_t& i : order_) {
            if (i > index)
                --i;
        }
    }
}

std::vector<int> FoodDatabase::makelist(const QString& incrterm, const QString& strterm) const
{
    return listedRecords(upper_.data(), order_, kNameWidth, termBytes(incrterm), termBytes(strterm));
}

QString FoodDatabase::entryText(int record) const { return foodEntryText(readFood(record)); }

std::size_t FoodDatabase::memoryBytes() const
{
    return sizeof *this + image_.capacity() + upper_.capacity() + order_.capacity() * sizeof(std::uint32_t);
}

} // namespace store
