#include "store/namescan.h"

#include <cstring>

namespace store {

void findNamesContaining(const char* names, std::size_t count, std::size_t width, std::string_view term,
                         std::vector<std::uint32_t>& positions)
{
    if (term.empty() || term.size() > width)
        return;
    // One scan over the whole block; a match that runs over the end of a
    // name is no match.
    const char* end = names + count * width;
    const char* from = names;
    while (from < end) {
        const void* found = ::memmem(from, static_cast<std::size_t>(end - from), term.data(), term.size());
        if (!found)
            break;
        const auto offset = static_cast<std::size_t>(static_cast<const char*>(found) - names);
        const std::size_t position = offset / width;
        if (offset % width + term.size() <= width)
            positions.push_back(static_cast<std::uint32_t>(position));
        from = names + (position + 1) * width;
    }
}

}  // namespace store
