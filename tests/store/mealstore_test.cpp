/*
 * Meal files are tested as runs of 208-byte records written by add, totalled by load and rewritten
 * by remove. The fixture gives each test a fresh directory, a store on it and the Dinner of 6
 * March 2026. Load deletes a meal file found empty, and never counts or destroys a trailing
 * partial record. Remove can find an entry by its bytes after other writers have moved it. Adds
 * wait on a lock held on the directory. The tests also cover the display's labels and lights, and
 * the spellings of slot names.
 */
#include "store/fields.h"
#include "store/mealdisplay.h"
#include "store/mealslots.h"
#include "store/mealstore.h"

#include "testfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <chrono>
#include <future>

namespace {

using storetest::food;

const QDate kMarch6{2026, 3, 6};
// Slot index 4 is the one whose file name ends in "Dinner", as the default of file() shows.
constexpr int kDinner = 4;

class MealStoreTest : public testing::Test {
protected:
    // dir is declared before meals, so the directory exists before the store is built on its path.
    MealStoreTest() : meals(dir.path()) {}

    QString file(const char* name = "03062026Dinner") const
    {
        return QDir(dir.path()).filePath(QString::fromLatin1(name));
    }

    // The check is non-fatal, so a failed load still returns whatever meal was filled and the test
    // carries on.
    store::Meal load()
    {
        store::Meal meal;
        EXPECT_TRUE(meals.load(dinner, meal).ok());
        return meal;
    }

    QTemporaryDir dir;
    store::MealStore meals;
    const store::MealId dinner{kMarch6, kDinner};
    // The arguments are fat 5, carb 20, protein 3 and 120 calories, so two servings total 10, 40,
    // 6 and 240.
    const store::FoodRecord bread = food("Bread", "5", "20", "3", "120");
};

// The record layout is: bytes 0–9 the slot name padded, 10–19 the date as MM/DD/YY padded, 20–104
// the food's first 85 bytes, 105–107 the servings as typed, and 108–207 zeros.
TEST_F(MealStoreTest, TheDinnerOfSixthMarch)
{
    ASSERT_TRUE(meals.add(dinner, bread, u"2").ok());
    EXPECT_EQ(dinner.mealfile(), "03062026Dinner");
    const QByteArray bytes = storetest::readBytes(file());
    ASSERT_EQ(bytes.size(), 208);
    EXPECT_EQ(bytes.mid(0, 10), "Dinner    ");
    EXPECT_EQ(bytes.mid(10, 10), "03/06/26  ");
    EXPECT_EQ(bytes.mid(20, 85), storetest::bytesOf(bread).mid(0, 85));
    EXPECT_EQ(bytes.mid(105, 3), " 2 ");
    EXPECT_EQ(bytes.mid(108), QByteArray(100, '\0'));

    const store::Meal meal = load();
    EXPECT_EQ(meal.totals.fat, 10);
    EXPECT_EQ(meal.totals.carb, 40);
    EXPECT_EQ(meal.totals.prot, 6);
    EXPECT_EQ(meal.totals.cal, 240);
    // Fat calories are 10×9=90, and the fat share is 90/240=0.375.
    EXPECT_EQ(meal.totals.fatCalories(), 90);
    EXPECT_EQ(meal.totals.fatShare(), 0.375);

    const store::MealDisplay shown = store::mealDisplay(meal);
    EXPECT_EQ(shown.entries, QStringList({" 2 " + QString("Bread").leftJustified(65)}));
    EXPECT_EQ(QStringList({shown.fatlbl, shown.carblbl, shown.prolbl, shown.callbl, shown.fatcallbl, shown.fatpclbl}),
              QStringList({"Fat: 10.", "Carb: 40.", "Prot: 6.", "Cal: 240.", "Fat Cal: 90.00", "Fat %: 37.50%"}));
    // A fat share of 37.5% is over 30%, which lights led1. Carb 40 leaves led2 off.
    EXPECT_TRUE(shown.led1);
    EXPECT_FALSE(shown.led2);
}

// Servings are kept in three bytes: "0.5" is stored as " .5" and "1" as " 1 ". Fat totals
// 5×(1.5+100+0.25+0.5+1)=511.25.
TEST_F(MealStoreTest, ServingsAnswersReadBackAsGiven)
{
    for (const char16_t* answer : {u"1.5", u"100", u".25", u"0.5", u"1"})
        ASSERT_TRUE(meals.add(dinner, bread, answer).ok());
    const QByteArray bytes = storetest::readBytes(file());
    QStringList fields;
    for (int i = 0; i < 5; ++i)
        fields << QString::fromLatin1(bytes.mid(i * 208 + 105, 3));
    EXPECT_EQ(fields, QStringList({"1.5", "100", ".25", " .5", " 1 "}));
    EXPECT_EQ(load().totals.fat, 5 * (1.5 + 100 + 0.25 + 0.5 + 1));
}

TEST_F(MealStoreTest, RefusedServingsWriteNothing)
{
    // These answers are too long, too large, not a number, zero or negative. Each is refused with
    // a message before any file is created.
    for (const char16_t* answer : {u"12.5", u"1000", u"abc", u"", u"1,5", u"0", u"-1", u"-.5", u" 0.0 ", u"-0"}) {
        const store::Status status = meals.add(dinner, bread, answer);
        EXPECT_FALSE(status.ok());
        EXPECT_FALSE(status.message().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(file()));
}

// Filler records carry only valid servings. Removing index 1 drops bytes 208–415, copies the rest
// verbatim, and leaves no ".new" file behind.
TEST_F(MealStoreTest, RemoveKeepsEveryOtherRecordByteForByte)
{
    // Records as another writer may have left them: different slot, date and spare.
    QByteArray bytes;
    for (char c : {'a', 'b', 'c'}) {
        QByteArray record(208, c);
        record.replace(105, 3, " 1 ");
        bytes += record;
    }
    storetest::writeBytes(file(), bytes);
    ASSERT_TRUE(meals.remove(dinner, 1).ok());
    EXPECT_EQ(storetest::readBytes(file()), bytes.mid(0, 208) + bytes.mid(416));
    EXPECT_FALSE(QFile::exists(file() + ".new"));
}

// Removing the last entry leaves a zero-length file. The next load reports the meal empty and
// deletes the file.
TEST_F(MealStoreTest, RemovingTheOnlyEntryEmptiesThenLoadDeletes)
{
    ASSERT_TRUE(meals.add(dinner, bread, u"1").ok());
    ASSERT_TRUE(meals.remove(dinner, 0).ok());
    EXPECT_EQ(QFileInfo(file()).size(), 0);
    EXPECT_TRUE(load().empty);
    EXPECT_FALSE(QFile::exists(file()));
    const store::MealDisplay shown = store::mealDisplay(load());
    EXPECT_EQ(shown.entries, QStringList({"(No foods found)"}));
    EXPECT_EQ(QStringList({shown.fatlbl, shown.carblbl, shown.prolbl, shown.callbl, shown.fatcallbl, shown.fatpclbl}),
              QStringList({"Fat: ", "Carb:", "Prot: ", "Cal: ", "Fat Cal: ", "Fat %:"}));
}

// With one record, both index 1 and index -1 are out of range, and the file stays byte for byte.
TEST_F(MealStoreTest, RemoveOfAPositionThatNamesNothingIsRefused)
{
    ASSERT_TRUE(meals.add(dinner, bread, u"1").ok());
    const QByteArray before = storetest::readBytes(file());
    EXPECT_FALSE(meals.remove(dinner, 1).ok());
    EXPECT_FALSE(meals.remove(dinner, -1).ok());
    EXPECT_EQ(storetest::readBytes(file()), before);
}

// The 84 trailing bytes are less than one record, so load counts two entries: 5×(1+2)=15 fat. It
// does not rewrite the file. Removing entry 0 keeps record 1 and the tail.
TEST_F(MealStoreTest, PartialRecordIsNeverReadNorDestroyed)
{
    ASSERT_TRUE(meals.add(dinner, bread, u"1").ok());
    ASSERT_TRUE(meals.add(dinner, bread, u"2").ok());
    QByteArray bytes = storetest::readBytes(file()) + QByteArray(84, 'z');
    storetest::writeBytes(file(), bytes);
    const store::Meal meal = load();
    EXPECT_EQ(meal.records.size(), 2u);
    EXPECT_EQ(meal.totals.fat, 15);
    EXPECT_EQ(storetest::readBytes(file()), bytes);
    ASSERT_TRUE(meals.remove(dinner, 0).ok());
    EXPECT_EQ(storetest::readBytes(file()), bytes.mid(208));
}

// A crash or a full disk can leave part of a record at the end: the next
// entry takes its place, so that no garbage entry is ever counted.
TEST_F(MealStoreTest, AnAddLandsOverATrailingPartialRecord)
{
    // The new record is written at offset 416, over the partial bytes, giving exactly three
    // records. Calories total 120×(1+2)+50×3=510.
    ASSERT_TRUE(meals.add(dinner, bread, u"1").ok());
    ASSERT_TRUE(meals.add(dinner, bread, u"2").ok());
    const QByteArray whole = storetest::readBytes(file());
    storetest::writeBytes(file(), whole + QByteArray(84, 'z'));

    const store::FoodRecord jam = food("Jam", "0", "13", "0", "50");
    ASSERT_TRUE(meals.add(dinner, jam, u"3").ok());
    const QByteArray bytes = storetest::readBytes(file());
    ASSERT_EQ(bytes.size(), 3 * 208);
    EXPECT_EQ(bytes.left(416), whole);
    EXPECT_EQ(bytes.mid(416 + 20, 65), storetest::bytesOf(jam).left(65));
    EXPECT_EQ(load().totals.cal, 120 * 3 + 50 * 3);
}

// The data tool and the window may add to one meal at once: an add waits for
// the directory lock that another process holds, and writes after it is let go.
TEST_F(MealStoreTest, AnAddWaitsForTheLockAnotherProcessHolds)
{
    QProcess holder;
    // flock holds an exclusive lock on the directory until sh's read gets end of input. The
    // "locked" line shows the lock is held.
    holder.start("flock", {"--exclusive", dir.path(), "sh", "-c", "echo locked; read line"});
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    ASSERT_EQ(holder.readLine(), "locked\n");

    // The add runs on its own thread. Still waiting after 500 ms, with no file written, shows it
    // is blocked on the lock.
    auto added = std::async(std::launch::async, [&] { return meals.add(dinner, bread, u"1"); });
    EXPECT_EQ(added.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout)
        << "the add did not wait for the lock";
    EXPECT_FALSE(QFile::exists(file()));

    holder.closeWriteChannel(); // the holder ends, and the lock with it
    EXPECT_TRUE(added.get().ok());
    EXPECT_TRUE(holder.waitForFinished(30000));
    EXPECT_EQ(storetest::readBytes(file()).size(), 208);
}

// Another program removed or added entries since the meal was shown: the
// removal takes the entry that holds the bytes the person saw.
TEST_F(MealStoreTest, ARemovalNamedByItsBytesFindsTheEntryWhereItIsNow)
{
    const store::FoodRecord foods[] = {food("Apple"), food("Banana"), food("Cherry"), food("Date")};
    for (const store::FoodRecord& f : foods)
        ASSERT_TRUE(meals.add(dinner, f, u"1").ok());
    const std::vector<store::MealRecord> shown = load().records;
    const auto names = [&] {
        QStringList list;
        for (const store::MealRecord& r : load().records)
            list << store::fieldValue(r.name).trimmed();
        return list;
    };

    // Still at its place.
    ASSERT_TRUE(meals.remove(dinner, 3, &shown[3]).ok());
    EXPECT_EQ(names(), (QStringList{"Apple", "Banana", "Cherry"}));
    // Apple went meanwhile: Cherry, shown third, is second now.
    ASSERT_TRUE(meals.remove(dinner, 0).ok());
    ASSERT_TRUE(meals.remove(dinner, 2, &shown[2]).ok());
    EXPECT_EQ(names(), QStringList{"Banana"});
    // An entry added before it moves it on.
    ASSERT_TRUE(meals.add(dinner, foods[0], u"1").ok());
    // The two records are swapped by hand, so Banana, shown second, now sits after the new Apple.
    storetest::writeBytes(file(), storetest::readBytes(file()).right(208) + storetest::readBytes(file()).left(208));
    ASSERT_EQ(names(), (QStringList{"Apple", "Banana"}));
    ASSERT_TRUE(meals.remove(dinner, 0, &shown[1]).ok());
    EXPECT_EQ(names(), QStringList{"Apple"});

    // Gone, or changed: nothing is removed, and the message names the food.
    const QByteArray before = storetest::readBytes(file());
    // Banana is no longer in the file, so the removal is refused, names the food and leaves the
    // bytes unchanged.
    const store::Status refused = meals.remove(dinner, 0, &shown[1]);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.message().contains("Banana")) << refused.message().toStdString();
    EXPECT_EQ(storetest::readBytes(file()), before);
}

// The search widens from the given index. At index 1, b is at 0 and at 2, one step each way, and
// the earlier wins. An index past the end still finds the last match, and -1 means no match.
TEST(MealStore, TheNearestEntryThatHoldsTheBytes)
{
    store::MealRecord a, b;
    a.name.fill('a');
    b.name.fill('b');
    const std::vector<store::MealRecord> records{b, a, b, b, a};
    EXPECT_EQ(store::nearestEntry(records, 2, b), 2);
    EXPECT_EQ(store::nearestEntry(records, 1, b), 0); // the earlier one of two as near
    EXPECT_EQ(store::nearestEntry(records, 3, a), 4);
    EXPECT_EQ(store::nearestEntry(records, 9, a), 4);
    EXPECT_EQ(store::nearestEntry({b, b}, 0, a), -1);
    EXPECT_EQ(store::nearestEntry({}, 0, a), -1);
}

// Three blank servings parse as zero, so the meal counts no calories.
TEST_F(MealStoreTest, BlankServingsCountZero)
{
    ASSERT_TRUE(meals.add(dinner, bread, u"1").ok());
    QByteArray bytes = storetest::readBytes(file());
    bytes.replace(105, 3, "   ");
    storetest::writeBytes(file(), bytes);
    EXPECT_EQ(load().totals.cal, 0);
}

TEST(MealDisplay, LightsAreStrict)
{
    // Totals are given as {fat, carb, protein, calories}.
    const auto lights = [](double fat, double carb, double cal) {
        store::Meal meal;
        meal.empty = false;
        meal.records.resize(1);
        meal.totals = {fat, carb, 0, cal};
        const store::MealDisplay d = store::mealDisplay(meal);
        return std::pair(d.led1, d.led2);
    };
    EXPECT_EQ(lights(0, 61, 100), std::pair(false, true));
    EXPECT_EQ(lights(0, 60, 100), std::pair(false, false));
    // 10 fat at 300 calories is 90/300 = exactly 30%, which does not light led1. At 299 calories
    // the share is just over 30%, so it does.
    EXPECT_EQ(lights(10, 0, 300), std::pair(false, false)); // exactly 30 %
    EXPECT_EQ(lights(10, 0, 299), std::pair(true, false));
    EXPECT_EQ(lights(10, 0, 0), std::pair(false, false)); // no calories: no share
}

TEST(MealDisplay, NoCaloriesShowsNoPercentage)
{
    store::Meal meal;
    meal.empty = false;
    meal.records.resize(1);
    meal.totals = {2, 1, 1, 0};
    EXPECT_EQ(store::mealDisplay(meal).fatpclbl, "Fat %:");
    // Fat calories are 2×9=18 even with zero calories. The percentage is left blank, since it
    // would divide by zero.
    EXPECT_EQ(store::mealDisplay(meal).fatcallbl, "Fat Cal: 18.00");
}

TEST(MealSlots, BothSpellingsNameTheSameFile)
{
    // Trailing blanks are trimmed and the slot name's case is normalised. An impossible date or an
    // unknown slot gives no name.
    EXPECT_EQ(store::canonicalMealFileName(u"03062026snack1   "), "03062026Snack1");
    EXPECT_EQ(store::canonicalMealFileName(u"03062026Snack1"), "03062026Snack1");
    EXPECT_EQ(store::canonicalMealFileName(u"03062026SNACK1"), "03062026Snack1");
    EXPECT_FALSE(store::canonicalMealFileName(u"02302026Dinner"));
    EXPECT_FALSE(store::canonicalMealFileName(u"03062026Tea"));
    for (int slot = 0; slot < store::kSlotCount; ++slot) {
        EXPECT_EQ(store::slotIndex(store::reportSlotName(slot)), slot);
        EXPECT_EQ(store::slotIndex(store::slotName(slot)), slot);
    }
    EXPECT_EQ(store::dateBoxText(kMarch6), "03/06/26");
}

} // namespace

namespace {

// When the servings field is full, one space is added before the name, widening the entry to
// 3+65+1. " 2 " and "12 " already end in a blank, so they need none.
TEST(MealDisplay, ServingsThatFillTheirFieldAreSpacedFromTheName)
{
    const std::pair<const char*, const char*> cases[] = {{" 2 ", " 2 Butter"},
                                                         {"1.5", "1.5 Butter"},
                                                         {".25", ".25 Butter"},
                                                         {"100", "100 Butter"},
                                                         {"12 ", "12 Butter"}};
    for (const auto& [servings, entry] : cases) {
        store::MealRecord record;
        store::setFieldBytes(record.servings, servings);
        store::setField(record.name, u"Butter");
        EXPECT_EQ(store::mealEntryText(record), QString::fromLatin1(entry).leftJustified(3 + 65 + (servings[2] != ' ')))
            << servings;
        EXPECT_EQ(store::fieldBytes(record.servings), servings);
    }
}

} // namespace
