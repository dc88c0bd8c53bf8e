/*
 * Holds the reference file as one in-memory byte image and serves records by number, counting from
 * 1. A NameIndex built once per load handles list order and search. Search terms are turned into
 * upper-case Windows-1252 bytes so they compare with the stored names.
 */
#include "store/referencefoods.h"

#include "store/cp1252.h"
#include "store/foodtexts.h"
#include "store/recordfile.h"

#include <algorithm>

namespace store {
namespace {

std::string termBytes(const QString& term) { return upperCp1252(toCp1252(term)); }

} // namespace

Status ReferenceFoods::load(const QString& path)
{
    // The list is emptied before reading, so a refused load leaves it empty.
    count_ = 0;
    image_.clear();
    index_.clear();
    if (Status read = readWholeFile(path, image_); !read.ok()) {
        image_.clear();
        return read;
    }
    // Only whole records are counted, so a trailing partial record is ignored; the count is capped
    // at INT32_MAX.
    count_ = static_cast<int>(std::min<std::size_t>(image_.size() / kFoodRecordSize, INT32_MAX));
    index_.build(image_.data(), static_cast<std::size_t>(count_));
    return Status::done();
}

FoodRecord ReferenceFoods::food(int record) const
{
    if (!hasFood(record))
        return FoodRecord();
    return foodRecordFromBytes(recordBytes(static_cast<std::uint32_t>(record - 1)));
}

QString ReferenceFoods::entryText(int record) const { return foodEntryText(food(record)); }

Listing ReferenceFoods::listing(const QString& incrterm, const QString& strterm) const
{
    return index_.find(image_.data(), termBytes(incrterm), termBytes(strterm));
}

std::size_t ReferenceFoods::memoryBytes() const { return sizeof *this + image_.capacity() + index_.memoryBytes(); }

} // namespace store
