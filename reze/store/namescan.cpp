#include "store/namescan.h"

#include <algorithm>
#include <cstring>

namespace store {
namespace {

// A block of names is scanned 32 positions at a time: a position is a
// candidate when it holds the term's first character and the positions
// further on hold its middle and its last one; only candidates are compared
// in full. The vectors are the compiler's own (GCC and Clang vector types); the
// scan is built once for AVX2 and once for the baseline, and the loader
// picks the one the processor runs.
constexpr std::size_t kLanes = 32;
using Bytes = std::uint8_t __attribute__((vector_size(kLanes)));
using Words = std::uint64_t __attribute__((vector_size(kLanes)));

// Vectors go by reference: by value they would depend on the instruction
// set that a function is built for.
inline void load(Bytes& v, const char* at) { std::memcpy(&v, at, sizeof v); }

inline void broadcast(Bytes& v, char c)
{
    for (std::size_t i = 0; i < kLanes; ++i)
        v[i] = static_cast<std::uint8_t>(c);
}

struct Scan {
    const char* names;
    std::size_t size; // bytes in the block
    std::size_t width;
    std::string_view term;
    std::vector<std::uint32_t>& positions;
    std::size_t nextName = 0; // candidates before this offset are decided

    // Lists the name of the match at `at`, if it is one, and moves past it.
    void check(std::size_t at)
    {
        if (at < nextName || at % width + term.size() > width)
            return;
        if (std::memcmp(names + at, term.data(), term.size()) != 0)
            return;
        const std::size_t position = at / width;
        positions.push_back(static_cast<std::uint32_t>(position));
        nextName = (position + 1) * width;
    }
};

#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
__attribute__((target_clones("avx2", "default")))
#endif
#endif
void scanBlock(Scan& scan)
{
    const std::size_t last = scan.term.size() - 1;
    const std::size_t middle = last / 2;
    Bytes first, centre, final, head, body, tail;
    broadcast(first, scan.term.front());
    broadcast(centre, scan.term[middle]);
    broadcast(final, scan.term.back());
    std::size_t at = 0;
    while (at + last + kLanes <= scan.size) {
        load(head, scan.names + at);
        load(body, scan.names + at + middle);
        load(tail, scan.names + at + last);
        const auto hits = (head == first) & (body == centre) & (tail == final);
        Words words;
        std::memcpy(&words, &hits, sizeof words);
        if ((words[0] | words[1] | words[2] | words[3]) != 0) {
            for (std::size_t w = 0; w < kLanes / 8; ++w) {
                // Each hit is a whole byte of ones.
                for (std::uint64_t bits = words[w]; bits != 0;) {
                    const auto bit = static_cast<unsigned>(__builtin_ctzll(bits));
                    scan.check(at + w * 8 + bit / 8);
                    bits &= ~(std::uint64_t(0xFF) << bit);
                }
            }
        }
        at = std::max(at + kLanes, scan.nextName);
    }
    // The last few positions, one by one.
    for (at = std::max(at, scan.nextName); at + scan.term.size() <= scan.size; ++at)
        scan.check(at);
}

} // namespace

void findNamesContaining(const char* names, std::size_t count, std::size_t width, std::string_view term,
                         std::vector<std::uint32_t>& positions)
{
    if (term.empty() || term.size() > width || count == 0)
        return;
    Scan scan{names, count * width, width, term, positions};
    scanBlock(scan);
}

std::vector<int> listedRecords(const char* upper, const std::vector<std::uint32_t>& order, std::size_t width,
                               std::string_view prefix, std::string_view needle)
{
    std::vector<int> records;
    if (prefix.size() > width || needle.size() > width)
        return records;

    // The names that start with the prefix are one run of the list order.
    const auto firstAfter = [&](bool orEqual) {
        std::size_t a = 0, b = order.size();
        while (a < b) {
            const std::size_t mid = a + (b - a) / 2;
            const int c = std::memcmp(upper + mid * width, prefix.data(), prefix.size());
            if (orEqual ? c <= 0 : c < 0)
                a = mid + 1;
            else
                b = mid;
        }
        return a;
    };
    const std::size_t lo = prefix.empty() ? 0 : firstAfter(false);
    const std::size_t hi = prefix.empty() ? order.size() : firstAfter(true);

    if (needle.empty()) {
        records.reserve(hi - lo);
        for (std::size_t p = lo; p < hi; ++p)
            records.push_back(static_cast<int>(order[p]) + 1);
        return records;
    }
    std::vector<std::uint32_t> found;
    findNamesContaining(upper + lo * width, hi - lo, width, needle, found);
    records.reserve(found.size());
    for (std::uint32_t position : found)
        records.push_back(static_cast<int>(order[lo + position]) + 1);
    return records;
}

} // namespace store
