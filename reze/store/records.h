#pragma once
// Record layouts of the data files. Every file is a plain sequence of
// fixed-length records, no header, no trailer; record k (from 1) occupies
// bytes (k-1)*L .. k*L-1. Fields are single-byte Windows-1252 text,
// left-justified and padded with spaces; a field never assigned holds NULs.
//
// FoodRecord (reze.dat and bvuninst.dlm), 120 bytes:
//
//   offset  width  field
//   ------  -----  -------
//        0     65  name
//       65      5  fat      grams per serving, number text
//       70      5  carb     grams per serving, number text
//       75      5  prot     grams per serving, number text
//       80      5  cal      calories per serving, number text
//       85     35  serving  serving description
//
// MealRecord (one meal file per date and slot), 208 bytes:
//
//   offset  width  field
//   ------  -----  --------
//        0     10  slot      slot name as in the slot box
//       10     10  date      date box text, "mm/dd/yy"
//       20     65  name      copied from the food
//       85      5  fat       copied from the food
//       90      5  carb      copied from the food
//       95      5  prot      copied from the food
//      100      5  cal       copied from the food
//      105      3  servings  number text
//      108    100  spare     never assigned: NULs

#include <array>
#include <cstddef>

namespace store {

inline constexpr std::size_t kFoodRecordSize = 120;
inline constexpr std::size_t kMealRecordSize = 208;

inline constexpr std::size_t kNameWidth = 65;
inline constexpr std::size_t kNutrientWidth = 5;
inline constexpr std::size_t kServingWidth = 35;
inline constexpr std::size_t kSlotWidth = 10;
inline constexpr std::size_t kDateWidth = 10;
inline constexpr std::size_t kServingsWidth = 3;
inline constexpr std::size_t kSpareWidth = 100;

template <std::size_t N>
using Field = std::array<char, N>;

// All fields start as NULs, as a record that was never assigned.
struct FoodRecord {
    Field<kNameWidth> name{};
    Field<kNutrientWidth> fat{};
    Field<kNutrientWidth> carb{};
    Field<kNutrientWidth> prot{};
    Field<kNutrientWidth> cal{};
    Field<kServingWidth> serving{};

    bool operator==(const FoodRecord&) const = default;
};

struct MealRecord {
    Field<kSlotWidth> slot{};
    Field<kDateWidth> date{};
    Field<kNameWidth> name{};
    Field<kNutrientWidth> fat{};
    Field<kNutrientWidth> carb{};
    Field<kNutrientWidth> prot{};
    Field<kNutrientWidth> cal{};
    Field<kServingsWidth> servings{};
    Field<kSpareWidth> spare{};

    bool operator==(const MealRecord&) const = default;
};

// The structs are the byte images of the records: no padding anywhere.
static_assert(sizeof(FoodRecord) == kFoodRecordSize);
static_assert(sizeof(MealRecord) == kMealRecordSize);
static_assert(offsetof(FoodRecord, serving) == 85);
static_assert(offsetof(MealRecord, name) == 20);
static_assert(offsetof(MealRecord, servings) == 105);
static_assert(offsetof(MealRecord, spare) == 108);

// Byte images. `bytes` must hold at least the record size.
FoodRecord foodRecordFromBytes(const char* bytes);
MealRecord mealRecordFromBytes(const char* bytes);
std::array<char, kFoodRecordSize> toBytes(const FoodRecord& record);
std::array<char, kMealRecordSize> toBytes(const MealRecord& record);

} // namespace store
