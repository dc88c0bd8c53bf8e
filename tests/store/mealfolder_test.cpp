// The history report's reading of many meal files (MealFolder) against the
// meal store's own reading of each meal, over a long range read in two
// halves at once, with files on both sides of the middle day.
#include "store/history.h"
#include "store/mealslots.h"
#include "store/mealstore.h"

#include "testfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using storetest::mealRecord;

TEST(HistoryOfManyDays, ListsWhatTheMealStoreReads)
{
    QTemporaryDir dir;
    const QDate from(2026, 1, 1);
    const QDate to(2027, 12, 31);
    const QByteArray one = mealRecord("Breakfast ", "3.5", "20", "4", "120", " 2 ");
    const QByteArray two = one + mealRecord("Dinner    ", "12.2", "30", "25.5", "350", ".5 ");
    int n = 0;
    for (int day : {0, 1, 62, 63, 64, 65, 127, 128, 200, 363, 364, 365, 366, 367, 729}) {
        const int slot = n % store::kSlotCount;
        storetest::writeBytes(QDir(dir.path()).filePath(store::mealFileName(from.addDays(day), slot)),
                              ++n % 2 ? one : two + "partial");
    }
    const QString empty = QDir(dir.path()).filePath(store::mealFileName(from.addDays(64), 5));
    storetest::writeBytes(empty, {});
    // Another spelling of a meal file's name is not the meal's file.
    storetest::writeBytes(QDir(dir.path()).filePath("01022026lunch"), one);
    // Outside the range.
    storetest::writeBytes(QDir(dir.path()).filePath(store::mealFileName(to.addDays(1), 0)), one);

    // The report as the meal store reads each meal.
    QStringList expected;
    store::MealTotals totals;
    const store::MealStore meals(dir.path());
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        bool dated = false;
        for (int slot = 0; slot < store::kSlotCount; ++slot) {
            store::Meal meal;
            ASSERT_TRUE(meals.load({d, slot}, meal).ok());
            if (meal.records.empty())
                continue;
            if (!dated)
                expected << store::historyDateLine(d);
            dated = true;
            QString field = QString::fromLatin1(meal.records.back().slot.data(), 10);
            expected << store::historySlotLine(field, meal.totals);
            totals.fat += meal.totals.fat;
            totals.carb += meal.totals.carb;
            totals.prot += meal.totals.prot;
            totals.cal += meal.totals.cal;
        }
        if (dated)
            expected << QString();
    }
    storetest::writeBytes(empty, {}); // the meal store's reading deleted it

    const store::History history = store::buildHistory(dir.path(), from, to);
    EXPECT_TRUE(history.unread.empty());
    ASSERT_GE(history.lines.size(), expected.size());
    EXPECT_EQ(history.lines.mid(0, expected.size()), expected);
    EXPECT_EQ(history.lines.at(expected.size() + 1), store::historyTotalsLine(totals));
    EXPECT_EQ(history.meals.size(), 15u);
    EXPECT_FALSE(QFileInfo::exists(empty)); // an empty meal file goes, as when a meal is loaded
}

// Meals read on both sides of the middle are named in date order, each once.
TEST(HistoryOfManyDays, NamesUnreadMealsInDateOrder)
{
    QTemporaryDir dir;
    const QDate from(2026, 1, 1);
    const QStringList unreadable = {store::mealFileName(from.addDays(3), 1), store::mealFileName(from.addDays(181), 5),
                                    store::mealFileName(from.addDays(182), 0),
                                    store::mealFileName(from.addDays(364), 2)};
    for (const QString& name : unreadable)
        ASSERT_TRUE(QDir(dir.path()).mkdir(name)); // read fails even for root

    const store::History history = store::buildHistory(dir.path(), from, from.addDays(364));
    QStringList named;
    for (const store::UnreadMeal& meal : history.unread)
        named << meal.mealfile;
    EXPECT_EQ(named, unreadable);
}

} // namespace
