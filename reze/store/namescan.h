#pragma once
// The search of the food lists, shared by the food database and the
// reference foods: the list order of a food file's records and the foods
// that pass the two search terms.
//
// The list order is by name without regard to case, then by serving without
// regard to case, ties in record order. A prefix picks one run of it. A
// string term is split at blanks into words, and a food is listed when its
// upper-case name holds every word somewhere (a match lies wholly inside the
// name's field). Each food has a signature, in list order: one bit for every
// pair of neighbouring letters of its name (blanks aside) and for every
// single one; a name can hold a word only when its signature has every bit
// of the word's, so a search reads the small signatures and compares only
// the few names that pass them. A second signature, of the runs of three
// bytes, is read only for the foods that pass the first.

#include "store/foodlist.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace store {

// The words of a string term: its runs of bytes between blanks.
std::vector<std::string_view> termWords(std::string_view term);

// True when the `width` bytes at `upperName` hold every one of `words`.
bool nameHoldsWords(const char* upperName, std::size_t width, const std::vector<std::string_view>& words);

class NameIndex {
public:
    // Puts the `count` food records (kFoodRecordSize bytes each) at `records`
    // into list order.
    void build(const char* records, std::size_t count);
    void clear();

    // Places record `index` (from 0), as it now is at `records`, in the order.
    void insert(const char* records, std::uint32_t index);
    // Takes record `index` out of the order. With `renumber` it was deleted:
    // the records after it move up by one.
    void remove(std::uint32_t index, bool renumber);

    // The foods whose upper-case name starts with `prefix` and holds every
    // word of `term` (upper-case Windows-1252 bytes; an empty term is no
    // filter), in list order.
    Listing find(const char* records, std::string_view prefix, std::string_view term) const;

    std::size_t size() const { return order_->size(); }
    std::size_t memoryBytes() const;

    struct Signature {
        std::uint64_t low = 0, high = 0;
    };

private:
    // The run of the list order whose upper-case names start with `start`.
    std::pair<std::size_t, std::size_t> startingWith(const char* records, std::string_view start) const;

    using Order = std::vector<std::uint32_t>;
    // The order to change: a copy of it when a listing still holds it.
    Order& orderToChange();

    std::shared_ptr<Order> order_ = std::make_shared<Order>(); // record indexes (from 0) in list order
    std::vector<Signature> signatures_;                        // the signature of each, in list order
    std::vector<Signature> triples_;                           // and the bits of its runs of three bytes
};

} // namespace store
