#pragma once
// What a list of foods on screen is built from: the food database and the
// reference foods both give the records that pass two search terms, in list
// order, and the entry text of a record.

#include <QString>
#include <vector>

namespace store {

class FoodList {
public:
    virtual ~FoodList() = default;

    // Record numbers (from 1) of the foods that pass both search terms.
    virtual std::vector<int> makelist(const QString& incrterm, const QString& strterm) const = 0;
    // The list entry of record `record`.
    virtual QString entryText(int record) const = 0;
};

} // namespace store
