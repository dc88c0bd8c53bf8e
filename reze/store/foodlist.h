#pragma once
// What a list of foods on screen is built from: the food database and the
// reference foods both give the foods that pass two search terms, in list
// order, and the entry text of a record.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace store {

// The foods a search lists, as positions of the list order it was made
// from: one run of it when only a prefix filters (nothing is made per food),
// else the positions found. The listing keeps that order, so that it lists
// the same records after the list changes, until it is made again.
struct Listing {
    std::shared_ptr<const std::vector<std::uint32_t>> order; // record indexes (from 0) in list order
    std::size_t first = 0;                                   // the run, while `isRun`
    std::size_t count = 0;
    bool isRun = true;
    std::vector<std::uint32_t> found; // else these positions

    std::size_t size() const { return isRun ? count : found.size(); }
    // The record number (from 1) at `row`; 0 when there is none.
    int record(std::size_t row) const
    {
        if (row >= size())
            return 0;
        return static_cast<int>((*order)[isRun ? first + row : found[row]]) + 1;
    }
};

class FoodList {
public:
    virtual ~FoodList() = default;

    // The foods that pass both search terms (see searchTerm()).
    virtual Listing listing(const QString& incrterm, const QString& strterm) const = 0;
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
            records.push_back(listed.record(row));
        return records;
    }
};

} // namespace store
