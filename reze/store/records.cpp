/*
 * Converts each record type to and from its raw byte image with memcpy, relying on the structs
 * having no padding, so a record and its bytes in the file match byte for byte.
 */
#include "store/records.h"

#include <cstring>

namespace store {

FoodRecord foodRecordFromBytes(const char* bytes)
{
    FoodRecord record;
    std::memcpy(&record, bytes, sizeof record);
    return record;
}

MealRecord mealRecordFromBytes(const char* bytes)
{
    MealRecord record;
    std::memcpy(&record, bytes, sizeof record);
    return record;
}

std::array<char, kFoodRecordSize> toBytes(const FoodRecord& record)
{
    std::array<char, kFoodRecordSize> bytes;
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

std::array<char, kMealRecordSize> toBytes(const MealRecord& record)
{
    std::array<char, kMealRecordSize> bytes;
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

} // namespace store
