#pragma once
// What a list of foods on screen is built from: the food database and the
// reference foods both give the foods that pass two search terms, in list
// order, and the entry text of a record.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace store {

// The foods a search lists, as positions of the list order: one run of it
// when only a prefix filters (nothing is made per food), else the positions
// found.
struct Listing {
    std::size_t first = 0; // the run, while `isRun`
    std::size_t count = 0;
    bool isRun = true;
    std::vector<std::uint32_t> found; // else these positions

    std::size_t size() const { return isRun ? count : found.size(); }
    std::size_t position(std::size_t row) const { return isRun ? first + row : found[row]; }
};

class FoodList {
public:
    virtual ~FoodList() = default;

    // The foods that pass both search terms (see searchTerm()).
    virtual Listing listing(const QString& incrterm, const QString& strterm) const = 0;
    // The record number (from 1) at `position` of the list order; 0 when
    // there is none (a listing made before the list changed).
    virtual int recordAt(std::size_t position) const = 0;
    // The list entry of record `record`.
    virtual QString entryText(int record) const = 0;

    // Record numbers (from 1) of the foods that pass both search terms, in
    // list order.
    std::vector<int> makelist(const QString& incrterm, const QString& strterm) const
    {
        const Listing listed = listing(incrterm, strterm);
        std::vector<int> records;
        records.reserve(listed.size());
        for (std::size_t row = 0; row < listed.size(); ++row)
            records.push_back(recordAt(listed.position(row)));
        return records;
    }
};

} // namespace store
