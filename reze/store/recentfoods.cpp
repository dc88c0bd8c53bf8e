/*
 * Builds an index from name to record over the whole food database, then walks the meal files back
 * from today, slot by slot and entry by entry, collecting the foods the entries name. The walk
 * ends once count foods are found or days dates have been looked at.
 */
#include "store/recentfoods.h"

#include "store/mealslots.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace store {

std::vector<int> recentFoods(const MealStore& meals, const FoodDatabase& foods, const QDate& today, int count, int days)
{
    // The first food of each name, in record order.
    std::unordered_map<std::string, int> byName;
    // Walking from the last record to the first writes the lowest record number last, so each name
    // maps to its first record.
    for (int record = foods.foodcount(); record >= 1; --record) {
        const FoodRecord food = foods.readFood(record);
        byName[std::string(food.name.data(), food.name.size())] = record;
    }

    std::vector<int> recent;
    std::unordered_set<int> listed;
    for (int back = 0; back < days && static_cast<int>(recent.size()) < count; ++back) {
        for (int slot = kSlotCount - 1; slot >= 0 && static_cast<int>(recent.size()) < count; --slot) {
            Meal meal;
            if (!meals.load({today.addDays(-back), slot}, meal).ok())
                continue;
            for (auto entry = meal.records.rbegin(); entry != meal.records.rend(); ++entry) {
                const auto found = byName.find(std::string(entry->name.data(), entry->name.size()));
                // Entries whose food is gone, and repeats of a food already listed, are skipped;
                // the insert both tests and records the food.
                if (found == byName.end() || !listed.insert(found->second).second)
                    continue;
                recent.push_back(found->second);
                if (static_cast<int>(recent.size()) == count)
                    break;
            }
        }
    }
    return recent;
}

} // namespace store
