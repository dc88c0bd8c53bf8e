#pragma once
// The daily goals a person may set, kept in "goals.conf" in the data
// directory (INI, read and written through QSettings) so that a copied data
// folder carries them:
//
//   [General]
//   calories=2000     kcal a day
//   fat_share=30      the largest share of calories from fat, per cent
//   carbs=            grams of carbohydrate a day (empty: unset)
//   protein=50        grams of protein a day
//
// A key that is missing takes its default: fat_share 30 (the meal area's fat
// light lights above it), the others unset.

#include "store/mealstore.h"
#include "store/status.h"

#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <span>

namespace store {

struct Goals {
    std::optional<double> calories;
    std::optional<double> fatShare = 30;
    std::optional<double> carbs;
    std::optional<double> protein;

    bool operator==(const Goals&) const = default;
};

// The four goals in file order, for code that treats them alike.
enum class Goal { Calories, FatShare, Carbs, Protein };
inline constexpr std::array<Goal, 4> kGoals = {Goal::Calories, Goal::FatShare, Goal::Carbs, Goal::Protein};
// "calories", "fat_share", "carbs", "protein".
QString goalKey(Goal goal);
std::optional<double>& goalValue(Goals& goals, Goal goal);
const std::optional<double>& goalValue(const Goals& goals, Goal goal);

inline constexpr const char kGoalsFileName[] = "goals.conf";

// Reads goals.conf in `directory`; a missing file gives the defaults. A value
// that is no goal (not a number above 0, or a fat share above 100) is left
// unset and the file is named in the refusal, with the goals that were read
// in `goals`; so is a file that cannot be read.
Status loadGoals(const QString& directory, Goals& goals);

// Writes the keys of the goals in `which` to goals.conf under the directory
// lock, each a plain decimal or empty; every other key stays as it is on disk
// now, so that a goal another program set meanwhile is not undone. QSettings
// writes beside the file and renames it over: a failure leaves it whole.
Status saveGoals(const QString& directory, const Goals& goals, std::span<const Goal> which = kGoals);

// A goal typed by a person: empty (or spaces) is unset, else a number above 0
// (and no more than 100 for the fat share). Refused with a message that says
// what a goal may be.
Status parseGoal(Goal goal, QStringView text, std::optional<double>& value);

// Is the day's figure within the goal: calories, fat share and carbohydrate
// at most the goal, protein at least it. A day without calories has no fat
// share and is within no fat share goal.
bool withinGoal(Goal goal, double goalValue, const MealTotals& day);

// The day at a glance, for the main window's status line:
// "1,840 of 2,000 kcal, 160 left; fat 28 % of 30 %; carbs 210 of 250 g;
// protein 60 of 50 g". A part without a goal shows the figure alone; the fat
// share is left out on a day without calories.
QString dayAtAGlance(const MealTotals& day, const Goals& goals);

} // namespace store
