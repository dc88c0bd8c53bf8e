// Undo and redo of every kind of change the windows make, on the real files:
// undo gives back the files exactly as before the change, redo exactly as
// after it; a step that no longer fits the files is refused and writes nothing.
#include "store/changes.h"
#include "store/fooddatabase.h"
#include "store/mealstore.h"
#include "store/recentfoods.h"

#include "testfiles.h"

#include <QDir>
#include <QMap>
#include <gtest/gtest.h>

#include <functional>

namespace {

using storetest::food;

const QDate kMarch6{2026, 3, 6};
const store::MealId kDinner{kMarch6, 4};
// Meal number 4 appears as "Dinner" and meal number 2 as "Lunch" in the step names below.
const store::MealId kLunchNextDay{kMarch6.addDays(1), 2};

// A data directory with four foods and a dinner of Apple and Bread, and
// stores that report their changes as steps.
struct Sandbox {
    // meals is built from dir.path(), which works because dir is declared first.
    Sandbox() : meals(dir.path())
    {
        // The food file is written as raw records, so Apple, Bread, Cheddar and Dates are numbers
        // 1 to 4. deleteFood(1) removes Apple and deleteFood(4) removes Dates.
        QByteArray foods;
        for (const char* name : {"Apple", "Bread", "Cheddar", "Dates"})
            foods += storetest::bytesOf(food(QString::fromLatin1(name)));
        storetest::writeBytes(path("reze.dat"), foods);
        EXPECT_TRUE(db.open(path("reze.dat")).ok());
        EXPECT_TRUE(meals.add(kDinner, food(QStringLiteral("Apple")), u"1").ok());
        EXPECT_TRUE(meals.add(kDinner, food(QStringLiteral("Bread")), u"2").ok());
        // The dinner is added before recording starts, so setup produces no steps and steps starts
        // empty.
        db.recordChangesIn(&log);
        meals.recordChangesIn(&log);
        // The listener captures this, so a Sandbox must stay where it was constructed.
        log.setListener([this](const store::Step& step) { steps.push_back(step); });
    }

    QString path(const char* name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)); }

    // Every file of the directory by name. An empty meal file counts as none:
    // the meal store deletes one when it reads it.
    QMap<QString, QByteArray> files() const
    {
        QMap<QString, QByteArray> all;
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
            const QByteArray bytes = storetest::readBytes(QDir(dir.path()).filePath(name));
            // The food file is kept even when it is empty, so its presence is always compared.
            if (!bytes.isEmpty() || name == QLatin1String("reze.dat"))
                all.insert(name, bytes);
        }
        return all;
    }

    QTemporaryDir dir;
    store::FoodDatabase db;
    store::MealStore meals;
    store::ChangeLog log;
    std::vector<store::Step> steps;
};

// The later tests use this fixture's own Sandbox; the first test builds a fresh one for each case.
class ChangesTest : public testing::Test, protected Sandbox {};

struct Case {
    const char* what;
    const char* stepName;
    std::function<store::Status(store::FoodDatabase&, store::MealStore&, store::ChangeLog&)> change;
};

// Each case must produce exactly one step with the name given. Dates in names appear as
// month/day/year, e.g. 03/06/26 for 6 March 2026.
const Case kCases[] = {
    {"a food saved as new", "New food Eggs",
     [](auto& db, auto&, auto&) { return db.appendFood(food(QStringLiteral("Eggs"))); }},
    {"a food edited", "Edit Bread",
     [](auto& db, auto&, auto&) { return db.writeFood(2, food(QStringLiteral("Brown bread"), QStringLiteral("9"))); }},
    {"a food deleted from the middle", "Delete Bread", [](auto& db, auto&, auto&) { return db.deleteFood(2); }},
    {"the first food deleted", "Delete Apple", [](auto& db, auto&, auto&) { return db.deleteFood(1); }},
    {"the last food deleted", "Delete Dates", [](auto& db, auto&, auto&) { return db.deleteFood(4); }},
    {"the foods of one import", "Import Foods",
     [](auto& db, auto&, auto& log) {
         // Every change made while the group lives is collected into one step named "Import
         // Foods". Figs appears twice and is appended twice.
         const store::ChangeLog::Group step(log, QStringLiteral("Import Foods"));
         for (const char* name : {"Figs", "Eggs", "Figs"}) {
             if (store::Status added = db.appendFood(food(QString::fromLatin1(name))); !added.ok())
                 return added;
         }
         return store::Status::done();
     }},
    {"a food added to a meal", "Add Cheddar to Dinner 03/06/26",
     [](auto&, auto& meals, auto&) { return meals.add(kDinner, food(QStringLiteral("Cheddar")), u".5"); }},
    {"a food added to a new meal", "Add Cheddar to Lunch 03/07/26",
     [](auto&, auto& meals, auto&) { return meals.add(kLunchNextDay, food(QStringLiteral("Cheddar")), u"1"); }},
    {"the first entry removed from a meal", "Remove Apple from Dinner 03/06/26",
     [](auto&, auto& meals, auto&) { return meals.remove(kDinner, 0); }},
    {"the last entry removed from a meal", "Remove Bread from Dinner 03/06/26",
     [](auto&, auto& meals, auto&) { return meals.remove(kDinner, 1); }},
    {"a meal copied", "Add 2 foods to Lunch 03/07/26",
     [](auto&, auto& meals, auto&) {
         int copied = 0;
         // copy reports its count through copied, which is not checked. The step name says 2 foods
         // because the dinner holds Apple and Bread.
         return meals.copy(kDinner, kLunchNextDay, copied);
     }},
};

TEST_F(ChangesTest, UndoGivesBackTheFilesAsBeforeAndRedoAsAfterForEveryKindOfStep)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same files.
        Sandbox fresh;
        const auto before = fresh.files();
        ASSERT_TRUE(c.change(fresh.db, fresh.meals, fresh.log).ok());
        const auto after = fresh.files();
        // The change must alter the files; otherwise the undo and redo comparisons would prove
        // nothing.
        ASSERT_NE(after, before);
        ASSERT_EQ(fresh.steps.size(), 1u);
        const store::Step& step = fresh.steps.front();
        EXPECT_EQ(step.name, QString::fromUtf8(c.stepName));

        // Twice round: a step undone and redone can be undone again.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(store::undoStep(fresh.dir.path(), step).ok());
            EXPECT_EQ(fresh.files(), before);
            ASSERT_TRUE(store::redoStep(fresh.dir.path(), step).ok());
            EXPECT_EQ(fresh.files(), after);
        }
        // Undo and redo write through no store: nothing more is recorded.
        EXPECT_EQ(fresh.steps.size(), 1u);
    }
}

TEST_F(ChangesTest, AStepFindsItsRecordByItsBytesWhereverAnotherProgramMovedIt)
{
    // Cheddar (number 3) becomes Mild cheddar. After the other program deletes Apple, that record
    // is number 2.
    ASSERT_TRUE(db.writeFood(3, food(QStringLiteral("Mild cheddar"))).ok());
    // Another program deletes the food before it: the edited record moves up.
    store::FoodDatabase other;
    ASSERT_TRUE(other.open(path("reze.dat")).ok());
    ASSERT_TRUE(other.deleteFood(1).ok());
    // Undo finds the edited record at its new place and writes Cheddar back there, which leaves
    // Bread, Cheddar and Dates.
    ASSERT_TRUE(store::undoStep(dir.path(), steps.back()).ok());
    const QByteArray expected = storetest::bytesOf(food(QStringLiteral("Bread"))) +
                                storetest::bytesOf(food(QStringLiteral("Cheddar"))) +
                                storetest::bytesOf(food(QStringLiteral("Dates")));
    EXPECT_EQ(storetest::readBytes(path("reze.dat")), expected);
}

TEST_F(ChangesTest, AStepThatNoLongerFitsTheFileIsRefusedAndWritesNothing)
{
    struct Refusal {
        const char* what;
        std::function<store::Status(store::FoodDatabase&, store::MealStore&)> change;
        std::function<store::Status(store::FoodDatabase&, store::MealStore&)> meanwhile;
        // When undo is false, the step is undone first and the test then tries to redo it.
        bool undo;
    };
    const Refusal refusals[] = {
        {"undo of an edit after another edit of that food",
         [](auto& db, auto&) { return db.writeFood(2, food(QStringLiteral("Rye bread"))); },
         [](auto& db, auto&) { return db.writeFood(2, food(QStringLiteral("Rye bread"), QStringLiteral("7"))); }, true},
        {"undo of a new food deleted meanwhile",
         [](auto& db, auto&) { return db.appendFood(food(QStringLiteral("Eggs"))); },
         [](auto& db, auto&) { return db.deleteFood(5); }, true},
        {"undo of a deletion after the food before it was deleted", [](auto& db, auto&) { return db.deleteFood(3); },
         [](auto& db, auto&) { return db.deleteFood(2); }, true},
        {"undo of a meal entry added, removed meanwhile",
         [](auto&, auto& meals) { return meals.add(kDinner, food(QStringLiteral("Dates")), u"1"); },
         [](auto&, auto& meals) { return meals.remove(kDinner, 2); }, true},
        {"redo of a deletion after the food was edited", [](auto& db, auto&) { return db.deleteFood(2); },
         [](auto& db, auto&) { return db.writeFood(2, food(QStringLiteral("Bread"), QStringLiteral("8"))); }, false},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        Sandbox fresh;
        ASSERT_TRUE(r.change(fresh.db, fresh.meals).ok());
        ASSERT_EQ(fresh.steps.size(), 1u);
        // The undo runs while the files still match, so the redo has an undone step to apply.
        if (!r.undo) {
            ASSERT_TRUE(store::undoStep(fresh.dir.path(), fresh.steps.front()).ok());
        }
        // Another program: a store of its own that records nothing.
        store::FoodDatabase otherDb;
        ASSERT_TRUE(otherDb.open(fresh.path("reze.dat")).ok());
        store::MealStore otherMeals(fresh.dir.path());
        ASSERT_TRUE(r.meanwhile(otherDb, otherMeals).ok());

        // Snapshot taken after the other program's change; the refused step must leave the files
        // exactly like this.
        const auto files = fresh.files();
        const store::Status refused = r.undo ? store::undoStep(fresh.dir.path(), fresh.steps.front())
                                             : store::redoStep(fresh.dir.path(), fresh.steps.front());
        EXPECT_FALSE(refused.ok());
        EXPECT_TRUE(refused.message().contains(QStringLiteral("by another program meanwhile; nothing was written")))
            << refused.message().toStdString();
        EXPECT_EQ(fresh.files(), files);
    }
}

TEST_F(ChangesTest, AStepOverTwoFilesWritesNeitherWhenOneNoLongerFits)
{
    {
        // One group over two stores gives a single step with one change for each file.
        const store::ChangeLog::Group step(log, QStringLiteral("Two files"));
        ASSERT_TRUE(meals.remove(kDinner, 0).ok());
        ASSERT_TRUE(db.appendFood(food(QStringLiteral("Eggs"))).ok());
    }
    ASSERT_EQ(steps.size(), 1u);
    ASSERT_EQ(steps.front().changes.size(), 2u);
    // Another program deletes Eggs: Apple could go back to the dinner, but
    // the step is all or nothing.
    store::FoodDatabase other;
    ASSERT_TRUE(other.open(path("reze.dat")).ok());
    // Eggs was appended as number 5, after the four setup foods.
    ASSERT_TRUE(other.deleteFood(5).ok());
    const auto before = files();
    // The meal part of the step would still fit, but the whole step is refused and neither file is
    // written.
    EXPECT_FALSE(store::undoStep(dir.path(), steps.front()).ok());
    EXPECT_EQ(files(), before);
}

TEST_F(ChangesTest, RecentFoodsAreTheLatestEatenFirstEachOnceMatchedByName)
{
    // Dinner of 6 March holds Apple, Bread (in that order).
    ASSERT_TRUE(meals.add({kMarch6, 0}, food(QStringLiteral("Cheddar")), u"1").ok());
    ASSERT_TRUE(meals.add({kMarch6.addDays(-1), 4}, food(QStringLiteral("Dates")), u"1").ok());
    ASSERT_TRUE(meals.add({kMarch6.addDays(-1), 4}, food(QStringLiteral("Gone")), u"1").ok());
    ASSERT_TRUE(meals.add({kMarch6.addDays(-1), 4}, food(QStringLiteral("Apple")), u"1").ok());
    ASSERT_TRUE(meals.add({kMarch6.addDays(-30), 4}, food(QStringLiteral("Dates")), u"1").ok()); // too old
    // Trace: on 6 March, dinner (meal 4) gives Bread then Apple, last entry first; meal 0 gives
    // Cheddar. On 5 March, Apple is already listed and Gone is not in the database, which leaves
    // Dates. The 30-day-old entry is too old, so the result is 2, 1, 3, 4.
    EXPECT_EQ(store::recentFoods(meals, db, kMarch6), (std::vector<int>{2, 1, 3, 4}));
    EXPECT_EQ(store::recentFoods(meals, db, kMarch6, 2), (std::vector<int>{2, 1}));
    // Seen from 5 March, the meals of 6 March are later and are left out, which leaves Apple and
    // Dates, 1 and 4.
    EXPECT_EQ(store::recentFoods(meals, db, kMarch6.addDays(-1)), (std::vector<int>{1, 4}));
}

} // namespace
