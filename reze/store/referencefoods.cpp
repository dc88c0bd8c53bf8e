#include "store/referencefoods.h"

#include "store/cp1252.h"
#include "store/foodtexts.h"
#include "store/namescan.h"
#include "store/recordfile.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace store {
namespace {

constexpr std::size_t kServingOffset = offsetof(FoodRecord, serving);

int compareUpper(const char* a, const char* b, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i) {
        const auto x = static_cast<unsigned char>(upperCp1252(a[i]));
        const auto y = static_cast<unsigned char>(upperCp1252(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

std::string termBytes(const QString& term) { return upperCp1252(toCp1252(term)); }

} // namespace

Status ReferenceFoods::load(const QString& path)
{
    count_ = 0;
    image_.clear();
    order_.clear();
    upper_.clear();
    if (Status read = readWholeFile(path, image_); !read.ok()) {
        image_.clear();
        return read;
    }
    count_ = static_cast<int>(std::min<std::size_t>(image_.size() / kFoodRecordSize, INT32_MAX));
    const auto n = static_cast<std::size_t>(count_);

    // Upper-case names by record first, so that sorting compares them with
    // memcmp; then the same names again in list order for the searches.
    std::string byRecord(n * kNameWidth, '\0');
    for (std::size_t i = 0; i < n; ++i) {
        const char* name = recordBytes(static_cast<std::uint32_t>(i));
        for (std::size_t c = 0; c < kNameWidth; ++c)
            byRecord[i * kNameWidth + c] = upperCp1252(name[c]);
    }
    order_.resize(n);
    std::iota(order_.begin(), order_.end(), 0u);
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int byName = std::memcmp(byRecord.data() + a * kNameWidth, byRecord.data() + b * kNameWidth, kNameWidth);
        if (byName != 0)
            return byName < 0;
        const int byServing =
            compareUpper(recordBytes(a) + kServingOffset, recordBytes(b) + kServingOffset, kServingWidth);
        if (byServing != 0)
            return byServing < 0;
        return a < b;
    });
    upper_.resize(n * kNameWidth);
    for (std::size_t p = 0; p < n; ++p)
        std::memcpy(upper_.data() + p * kNameWidth, byRecord.data() + order_[p] * std::size_t(kNameWidth), kNameWidth);
    return Status::done();
}

FoodRecord ReferenceFoods::food(int record) const
{
    if (!hasFood(record))
        return FoodRecord();
    return foodRecordFromBytes(recordBytes(static_cast<std::uint32_t>(record - 1)));
}

QString ReferenceFoods::entryText(int record) const { return foodEntryText(food(record)); }

std::vector<int> ReferenceFoods::makelist(const QString& incrterm, const QString& strterm) const
{
    return listedRecords(upper_.data(), order_, kNameWidth, termBytes(incrterm), termBytes(strterm));
}

std::size_t ReferenceFoods::memoryBytes() const
{
    return sizeof *this + image_.capacity() + upper_.capacity() + order_.capacity() * sizeof(std::uint32_t);
}

} // namespace store
