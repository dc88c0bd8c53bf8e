#pragma once
// The substring search of the food lists: which names of a block contain a
// term. The names are upper-case name fields, `width` bytes each, stored one
// after the other (the list order of a food list); a match must lie wholly
// inside one name.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace store {

// Appends to `positions` (from 0, ascending) the names among the `count` at
// `names` that contain `term`. An empty term, or one longer than a name,
// matches nothing.
void findNamesContaining(const char* names, std::size_t count, std::size_t width, std::string_view term,
                         std::vector<std::uint32_t>& positions);

// The food list of a list order for two search terms, upper-case bytes as
// the names: `upper` holds the `order.size()` names in list order, `width`
// bytes each, and `order` the record index (from 0) at each position. Gives
// the record numbers (from 1) whose name starts with `prefix` and contains
// `needle` (an empty term is no filter), in list order.
std::vector<int> listedRecords(const char* upper, const std::vector<std::uint32_t>& order, std::size_t width,
                               std::string_view prefix, std::string_view needle);

} // namespace store
