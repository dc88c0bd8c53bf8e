#pragma once
// The reference food file bvuninst.dlm: the USDA foods that the import window
// lists and copies into the food database. The file has the layout of the
// food database (FoodRecord, 120 bytes, records from 1, a trailing partial
// record ignored) and is only ever read.
//
// Load reads it whole and computes its list order once, so that rebuilding
// the list for a search reads nothing and sorts nothing.

#include "store/foodlist.h"
#include "store/namescan.h"
#include "store/records.h"
#include "store/status.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace store {

class ReferenceFoods final : public FoodList {
public:
    static constexpr const char* kFileName = "bvuninst.dlm";

    // Reads the file at `path`. A missing or unreadable file is refused and
    // leaves the list empty.
    Status load(const QString& path);

    // The number of whole records.
    int count() const { return count_; }
    bool hasFood(int record) const { return record >= 1 && record <= count_; }

    // Record `record` as stored; all NULs for a number that names none.
    FoodRecord food(int record) const;

    // The list entry: name as stored, one space, serving as stored.
    QString entryText(int record) const override;

    // The foods whose name, in upper case, starts with `incrterm` and holds
    // every word of `strterm` (terms as searchTerm() makes them; an empty
    // term is no filter), in list order: by entry text without regard to
    // case, ties in record order.
    Listing listing(const QString& incrterm, const QString& strterm) const override;

    // Bytes of memory held for the list.
    std::size_t memoryBytes() const;

private:
    const char* recordBytes(std::uint32_t index) const { return image_.data() + std::size_t(index) * kFoodRecordSize; }

    int count_ = 0;
    std::string image_; // the file as read
    NameIndex index_;   // list order and search
};

} // namespace store
