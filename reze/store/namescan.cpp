#include "store/namescan.h"

#include "store/cp1252.h"
#include "store/records.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace store {
namespace {

constexpr std::size_t kServingOffset = offsetof(FoodRecord, serving);

const std::array<char, 256>& upperTable()
{
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[std::size_t(c)] = upperCp1252(static_cast<char>(c));
        return t;
    }();
    return table;
}

void upperInto(const char* from, std::size_t width, char* to)
{
    const auto& table = upperTable();
    for (std::size_t i = 0; i < width; ++i)
        to[i] = table[static_cast<unsigned char>(from[i])];
}

int compareUpper(const char* a, const char* b, std::size_t width)
{
    const auto& table = upperTable();
    for (std::size_t i = 0; i < width; ++i) {
        const auto x = static_cast<unsigned char>(table[static_cast<unsigned char>(a[i])]);
        const auto y = static_cast<unsigned char>(table[static_cast<unsigned char>(b[i])]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

const char* recordBytes(const char* records, std::uint32_t index)
{
    return records + std::size_t(index) * kFoodRecordSize;
}

// List order after equal upper-case names: serving without regard to case,
// then record order.
bool listsBeforeAfterName(const char* records, std::uint32_t a, std::uint32_t b)
{
    const int byServing =
        compareUpper(recordBytes(records, a) + kServingOffset, recordBytes(records, b) + kServingOffset, kServingWidth);
    if (byServing != 0)
        return byServing < 0;
    return a < b;
}

// Confirming a candidate is most of a broad search's work, so it goes
// sixteen bytes at a time: a name is upper-cased by blocks (by the table
// only when it holds a byte outside ASCII), and a word is looked for only
// where both its first and its last byte stand.
#if defined(__SSE2__)
constexpr std::size_t kPadded = kNameWidth + 16; // room for the last block's loads

__m128i load(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

void upperName(const char* from, char* to)
{
    constexpr std::size_t kBlocks[] = {0, 16, 32, 48, kNameWidth - 16};
    __m128i high = _mm_setzero_si128();
    for (std::size_t at : kBlocks)
        high = _mm_or_si128(high, load(from + at));
    if (_mm_movemask_epi8(high) != 0) {
        upperInto(from, kNameWidth, to);
        return;
    }
    const __m128i beforeA = _mm_set1_epi8('a' - 1), afterZ = _mm_set1_epi8('z' + 1), caseBit = _mm_set1_epi8(0x20);
    for (std::size_t at : kBlocks) {
        const __m128i bytes = load(from + at);
        const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(bytes, beforeA), _mm_cmplt_epi8(bytes, afterZ));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), _mm_sub_epi8(bytes, _mm_and_si128(lower, caseBit)));
    }
}

// `name`: kNameWidth upper-case bytes, readable up to kPadded.
bool paddedNameHolds(const char* name, std::string_view word)
{
    const std::size_t last = word.size() - 1;
    const std::size_t starts = kNameWidth - last;
    const __m128i first = _mm_set1_epi8(word.front()), end = _mm_set1_epi8(word.back());
    for (std::size_t i = 0; i < starts; i += 16) {
        auto both = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(load(name + i), first), _mm_cmpeq_epi8(load(name + i + last), end))));
        if (starts - i < 16)
            both &= (1u << (starts - i)) - 1;
        for (; both != 0; both &= both - 1) {
            if (std::memcmp(name + i + std::size_t(std::countr_zero(both)), word.data(), word.size()) == 0)
                return true;
        }
    }
    return false;
}
#else
constexpr std::size_t kPadded = kNameWidth;

void upperName(const char* from, char* to) { upperInto(from, kNameWidth, to); }

bool paddedNameHolds(const char* name, std::string_view word)
{
    return std::string_view(name, kNameWidth).find(word) != std::string_view::npos;
}
#endif

// The bit of a pair of neighbouring bytes, or of a byte alone.
unsigned bitOf(unsigned key) { return (key * 0x9E3779B1u) >> 25; }
unsigned pairBit(char a, char b)
{
    return bitOf(unsigned(static_cast<unsigned char>(a)) << 8 | static_cast<unsigned char>(b));
}
unsigned byteBit(char a) { return bitOf(0x10000u | static_cast<unsigned char>(a)); }

// Every byte but a blank, and every pair of them side by side: all that a
// word (which holds no blank) can ask of a name.
NameIndex::Signature signatureOf(std::string_view upper)
{
    std::uint64_t bits[2] = {0, 0};
    const auto set = [&](unsigned bit) { bits[bit / 64] |= std::uint64_t(1) << (bit % 64); };
    for (std::size_t i = 0; i < upper.size(); ++i) {
        if (upper[i] == ' ')
            continue;
        set(byteBit(upper[i]));
        if (i + 1 < upper.size() && upper[i + 1] != ' ')
            set(pairBit(upper[i], upper[i + 1]));
    }
    return {bits[0], bits[1]};
}

// Every three bytes side by side, blanks aside: read only for the foods
// that pass the first signature, it turns away most of those that hold the
// letters and pairs of a long word but not the word.
NameIndex::Signature triplesOf(std::string_view upper)
{
    std::uint64_t bits[2] = {0, 0};
    for (std::size_t i = 0; i + 2 < upper.size(); ++i) {
        if (upper[i] == ' ' || upper[i + 1] == ' ' || upper[i + 2] == ' ')
            continue;
        const unsigned bit =
            bitOf(0x1000000u | unsigned(static_cast<unsigned char>(upper[i])) << 16 |
                  unsigned(static_cast<unsigned char>(upper[i + 1])) << 8 | static_cast<unsigned char>(upper[i + 2]));
        bits[bit / 64] |= std::uint64_t(1) << (bit % 64);
    }
    return {bits[0], bits[1]};
}

bool covers(const NameIndex::Signature& s, const NameIndex::Signature& wanted)
{
    return ((s.low & wanted.low) == wanted.low) & ((s.high & wanted.high) == wanted.high);
}

} // namespace

std::vector<std::string_view> termWords(std::string_view term)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while ((at = term.find_first_not_of(' ', at)) != std::string_view::npos) {
        const std::size_t end = std::min(term.find(' ', at), term.size());
        words.push_back(term.substr(at, end - at));
        at = end;
    }
    return words;
}

bool nameHoldsWords(const char* upperName, std::size_t width, const std::vector<std::string_view>& words)
{
    const std::string_view name(upperName, width);
    return std::all_of(words.begin(), words.end(),
                       [&](std::string_view word) { return name.find(word) != std::string_view::npos; });
}

NameIndex::Order& NameIndex::orderToChange()
{
    if (order_.use_count() > 1)
        order_ = std::make_shared<Order>(*order_);
    return *order_;
}

void NameIndex::clear()
{
    order_ = std::make_shared<Order>();
    signatures_.clear();
    triples_.clear();
}

void NameIndex::build(const char* records, std::size_t count)
{
    // The upper-case names and the signatures by record, read in file
    // order. The sort goes sixteen bytes of the names at a time: all by the
    // first sixteen, taken as two numbers into the keys, then each group
    // that shares them by the next sixteen, and so on; so a name is read
    // once per step, never once per comparison. Equal names go last by
    // serving and record.
    std::string upper(count * kNameWidth, '\0');
    std::vector<Signature> byRecord(count), triplesByRecord(count);
    struct Key {
        std::uint64_t high, low;
        std::uint32_t index;
    };
    std::vector<Key> keys(count);
    const auto take = [&](Key& key, std::size_t offset) {
        const char* name = upper.data() + std::size_t(key.index) * kNameWidth;
        key.high = key.low = 0;
        for (std::size_t b = 0; b < 16; ++b) {
            const auto byte = offset + b < kNameWidth ? static_cast<unsigned char>(name[offset + b]) : 0u;
            (b < 8 ? key.high : key.low) = (b < 8 ? key.high : key.low) << 8 | byte;
        }
    };
    for (std::size_t i = 0; i < count; ++i) {
        char* name = upper.data() + i * kNameWidth;
        upperInto(recordBytes(records, std::uint32_t(i)), kNameWidth, name);
        byRecord[i] = signatureOf({name, kNameWidth});
        triplesByRecord[i] = triplesOf({name, kNameWidth});
        keys[i].index = std::uint32_t(i);
        take(keys[i], 0);
    }
    const auto byTaken = [](const Key& a, const Key& b) { return a.high != b.high ? a.high < b.high : a.low < b.low; };
    const auto sameTaken = [](const Key& a, const Key& b) { return a.high == b.high && a.low == b.low; };
    std::sort(keys.begin(), keys.end(), byTaken);
    // Each group that shares the first sixteen bytes is put in full order
    // from a copy of the rest of its names and their servings, gathered with
    // one read of each food.
    constexpr std::size_t kRest = kNameWidth - 16;
    struct Tail {
        char bytes[kRest + kServingWidth];
        std::uint32_t index;
    };
    std::vector<Tail> tails;
    for (std::size_t first = 0; first < count;) {
        std::size_t end = first + 1;
        while (end < count && sameTaken(keys[first], keys[end]))
            ++end;
        if (end - first > 1) {
            tails.resize(end - first);
            for (std::size_t p = first; p < end; ++p) {
                if (p + 8 < end) { // the foods lie all over the file
                    __builtin_prefetch(upper.data() + std::size_t(keys[p + 8].index) * kNameWidth + 16);
                    __builtin_prefetch(recordBytes(records, keys[p + 8].index) + kServingOffset);
                    __builtin_prefetch(recordBytes(records, keys[p + 8].index) + kFoodRecordSize - 1);
                }
                Tail& tail = tails[p - first];
                tail.index = keys[p].index;
                std::memcpy(tail.bytes, upper.data() + std::size_t(tail.index) * kNameWidth + 16, kRest);
                upperInto(recordBytes(records, tail.index) + kServingOffset, kServingWidth, tail.bytes + kRest);
            }
            std::sort(tails.begin(), tails.end(), [](const Tail& x, const Tail& y) {
                const int c = std::memcmp(x.bytes, y.bytes, sizeof x.bytes);
                return c != 0 ? c < 0 : x.index < y.index;
            });
            for (std::size_t p = first; p < end; ++p)
                keys[p].index = tails[p - first].index;
        }
        first = end;
    }

    order_ = std::make_shared<Order>();
    order_->reserve(count);
    signatures_.clear();
    signatures_.shrink_to_fit();
    signatures_.reserve(count);
    triples_.clear();
    triples_.shrink_to_fit();
    triples_.reserve(count);
    for (const Key& key : keys) {
        order_->push_back(key.index);
        signatures_.push_back(byRecord[key.index]);
        triples_.push_back(triplesByRecord[key.index]);
    }
}

void NameIndex::insert(const char* records, std::uint32_t index)
{
    char upper[kNameWidth];
    upperInto(recordBytes(records, index), kNameWidth, upper);
    // The first position whose entry does not list before the record.
    Order& order = orderToChange();
    const auto at = std::partition_point(order.begin(), order.end(), [&](std::uint32_t other) {
        char otherUpper[kNameWidth];
        upperInto(recordBytes(records, other), kNameWidth, otherUpper);
        const int byName = std::memcmp(otherUpper, upper, kNameWidth);
        return byName != 0 ? byName < 0 : listsBeforeAfterName(records, other, index);
    });
    const auto position = at - order.begin();
    order.insert(at, index);
    signatures_.insert(signatures_.begin() + position, signatureOf({upper, kNameWidth}));
    triples_.insert(triples_.begin() + position, triplesOf({upper, kNameWidth}));
}

void NameIndex::remove(std::uint32_t index, bool renumber)
{
    Order& order = orderToChange();
    const auto it = std::find(order.begin(), order.end(), index);
    if (it != order.end()) {
        signatures_.erase(signatures_.begin() + (it - order.begin()));
        triples_.erase(triples_.begin() + (it - order.begin()));
        order.erase(it);
    }
    if (renumber) {
        for (std::uint32_t& i : order) {
            if (i > index)
                --i;
        }
    }
}

std::pair<std::size_t, std::size_t> NameIndex::startingWith(const char* records, std::string_view start) const
{
    if (start.empty())
        return {0, order_->size()};
    const auto firstAfter = [&](bool orEqual) {
        return std::size_t(std::partition_point(order_->begin(), order_->end(),
                                                [&](std::uint32_t index) {
                                                    char upper[kNameWidth];
                                                    upperInto(recordBytes(records, index), start.size(), upper);
                                                    const int c = std::memcmp(upper, start.data(), start.size());
                                                    return orEqual ? c <= 0 : c < 0;
                                                }) -
                           order_->begin());
    };
    return {firstAfter(false), firstAfter(true)};
}

Listing NameIndex::find(const char* records, std::string_view prefix, std::string_view term) const
{
    Listing listed;
    listed.order = order_;
    const std::vector<std::string_view> words = termWords(term);
    const auto tooLong = [](std::string_view word) { return word.size() > kNameWidth; };
    if (prefix.size() > kNameWidth || std::any_of(words.begin(), words.end(), tooLong))
        return listed;

    const auto [lo, hi] = startingWith(records, prefix);
    listed.first = lo;
    listed.count = hi - lo;
    if (words.empty())
        return listed;

    listed.isRun = false;
    Signature wanted, wantedTriples;
    for (std::string_view word : words) {
        const Signature s = signatureOf(word), t = triplesOf(word);
        wanted.low |= s.low;
        wanted.high |= s.high;
        wantedTriples.low |= t.low;
        wantedTriples.high |= t.high;
    }
    // A name that starts with a word holds it; those names are one run of
    // the list order, found without reading them.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::string_view word : words)
        runs.push_back(startingWith(records, word));
    const auto holdsByRuns = [&](std::size_t p) {
        return std::all_of(runs.begin(), runs.end(), [&](const auto& run) { return run.first <= p && p < run.second; });
    };
    std::vector<std::uint32_t> candidates;
    for (std::size_t p = lo; p < hi; ++p) {
        if (covers(signatures_[p], wanted))
            candidates.push_back(static_cast<std::uint32_t>(p));
    }
    if (wantedTriples.low != 0 || wantedTriples.high != 0) {
        std::erase_if(candidates, [&](std::uint32_t p) { return !covers(triples_[p], wantedTriples); });
    }
    // The names of the candidates lie all over the file: each is fetched a
    // few candidates ahead of its turn.
    constexpr std::size_t kAhead = 32;
    char upper[kPadded] = {};
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        if (holdsByRuns(candidates[k])) {
            listed.found.push_back(candidates[k]);
            continue;
        }
        if (k + kAhead < candidates.size()) {
            const char* ahead = recordBytes(records, (*order_)[candidates[k + kAhead]]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + kNameWidth - 1);
        }
        upperName(recordBytes(records, (*order_)[candidates[k]]), upper);
        if (std::all_of(words.begin(), words.end(),
                        [&](std::string_view word) { return paddedNameHolds(upper, word); }))
            listed.found.push_back(candidates[k]);
    }
    return listed;
}

std::size_t NameIndex::memoryBytes() const
{
    return order_->capacity() * sizeof(std::uint32_t) +
           (signatures_.capacity() + triples_.capacity()) * sizeof(Signature);
}

} // namespace store
