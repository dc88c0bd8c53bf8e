#include "store/mealfolder.h"

#include "store/mealslots.h"
#include "store/numtext.h"
#include "store/recordfile.h"
#include "store/records.h"

#include <QDir>
#include <QFile>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {
namespace {

constexpr std::size_t kSlotOffset = offsetof(MealRecord, slot);
constexpr std::size_t kFatOffset = offsetof(MealRecord, fat);
constexpr std::size_t kCarbOffset = offsetof(MealRecord, carb);
constexpr std::size_t kProtOffset = offsetof(MealRecord, prot);
constexpr std::size_t kCalOffset = offsetof(MealRecord, cal);
constexpr std::size_t kServingsOffset = offsetof(MealRecord, servings);

// "mmddyyyy" and the slot name, as mealFileName() gives it, made without the
// date formatter for the years it covers in four digits.
std::string fileNameBytes(const MealId& id)
{
    const int year = id.date.year();
    if (year < 1000 || year > 9999)
        return QFile::encodeName(id.mealfile()).toStdString();
    char digits[9];
    const int parts[3] = {id.date.month(), id.date.day(), year};
    char* at = digits;
    for (int i = 0; i < 3; ++i) {
        const int width = i < 2 ? 2 : 4;
        for (int d = width - 1, value = parts[i]; d >= 0; --d, value /= 10)
            at[d] = char('0' + value % 10);
        at += width;
    }
    static const std::array<std::string, kSlotCount> slotNames = [] {
        std::array<std::string, kSlotCount> names;
        for (int slot = 0; slot < kSlotCount; ++slot)
            names[std::size_t(slot)] = slotName(slot).toStdString();
        return names;
    }();
    return std::string(digits, 8) + slotNames[std::size_t(id.slot)];
}

} // namespace

MealFolder::MealFolder(const QString& directory, EmptyFiles empty) : directory_(directory), emptyFiles_(empty)
{
    fd_ = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

MealFolder::~MealFolder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

Status MealFolder::load(const MealId& id, MealSummary& meal)
{
    meal = MealSummary();
    if (fd_ < 0 && emptyFiles_ == EmptyFiles::Keep) { // no directory handle: read by path, changing nothing
        std::string bytes;
        bool present = false;
        const Status read = readWhenPresent(MealStore(directory_).mealPath(id), bytes, present);
        meal.records = static_cast<int>(bytes.size() / kMealRecordSize);
        meal.empty = meal.records == 0;
        if (!meal.empty) {
            meal.lastSlotField.assign(bytes.data() + (meal.records - 1) * kMealRecordSize + kSlotOffset, kSlotWidth);
            meal.totals = mealTotals(bytes);
        }
        return read;
    }
    if (fd_ < 0) { // no directory handle: the meal store's own way
        Meal full;
        const Status read = MealStore(directory_).load(id, full);
        if (!full.records.empty()) {
            meal.empty = false;
            meal.records = static_cast<int>(full.records.size());
            meal.lastSlotField.assign(full.records.back().slot.data(), kSlotWidth);
            meal.totals = full.totals;
        }
        return read;
    }
    // A missing file fails its open at the cost of a name lookup: cheaper
    // than listing a folder that holds every year's meals.
    const std::string name = fileNameBytes(id);
    const auto path = [&] { return QDir(directory_).filePath(id.mealfile()); };
    const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) // no meal
            return Status::done();
        return Status::refused(systemErrorText(QStringLiteral("Cannot open"), path(), errno));
    }
    // One read takes the whole file unless it fills the buffer; then it grows.
    if (buffer_.size() < 64 * kMealRecordSize)
        buffer_.resize(64 * kMealRecordSize);
    std::size_t size = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer_.data() + size, buffer_.size() - size, static_cast<off_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return Status::refused(systemErrorText(QStringLiteral("Cannot read"), path(), error));
        }
        if (n == 0)
            break;
        size += std::size_t(n);
        // A regular file reads short only at its end: no second call to find it.
        if (size < buffer_.size())
            break;
        buffer_.resize(buffer_.size() * 2);
    }
    ::close(fd);
    if (size == 0 && emptyFiles_ == EmptyFiles::Keep)
        return Status::done();
    if (size == 0) {
        // An empty meal file holds nothing and goes, as when a meal is loaded.
        if (::unlinkat(fd_, name.c_str(), 0) != 0 && errno != ENOENT)
            return Status::refused(systemErrorText(QStringLiteral("Cannot delete"), path(), errno));
        return Status::done();
    }
    const std::size_t count = size / kMealRecordSize;
    meal.records = static_cast<int>(count);
    meal.empty = count == 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char* record = buffer_.data() + i * kMealRecordSize;
        const double servings = numval(std::string_view(record + kServingsOffset, kServingsWidth));
        meal.totals.fat += numval(std::string_view(record + kFatOffset, kNutrientWidth)) * servings;
        meal.totals.carb += numval(std::string_view(record + kCarbOffset, kNutrientWidth)) * servings;
        meal.totals.prot += numval(std::string_view(record + kProtOffset, kNutrientWidth)) * servings;
        meal.totals.cal += numval(std::string_view(record + kCalOffset, kNutrientWidth)) * servings;
    }
    if (count > 0)
        meal.lastSlotField.assign(buffer_.data() + (count - 1) * kMealRecordSize + kSlotOffset, kSlotWidth);
    return Status::done();
}

} // namespace store
