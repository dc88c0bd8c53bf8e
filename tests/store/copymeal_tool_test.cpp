// copy-meal through the real data tool, and undo steps refused after the
// tool changed their records.
#include "store/changes.h"
#include "store/fooddatabase.h"

#include "testfiles.h"
#include "tooltest.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using storetest::runTool;

class CopyMealTool : public testing::Test {
protected:
    // Puts "-C" and the fixture's temporary folder before the given arguments, so each tool run in
    // these tests reads and writes only that folder.
    storetest::ToolRun run(const QStringList& args) { return runTool(QStringList{"-C", dir.path()} + args); }
    QString path(const char* name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)); }
    // Joins every regular file in the folder as "name:bytes" plus a newline, in entryList order,
    // so two snapshots differ if any file was created, removed or changed.
    QByteArray files() const
    {
        QByteArray all;
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            all += name.toLatin1() + ':' + storetest::readBytes(QDir(dir.path()).filePath(name)) + '\n';
        return all;
    }
    QTemporaryDir dir;
};

TEST_F(CopyMealTool, CopiesEveryEntryWithTheTargetsSlotAndDateAfterItsOwnEntries)
{
    // The second source record has another slot spelling and another date; both are replaced in
    // the copy, so neither matters to the result.
    const QByteArray source = storetest::mealRecord("Breakfast", "1", "2", "3", "4", " 2 ", "03/06/26") +
                              storetest::mealRecord("breakfast ", "5", "6", "7", "8", ".5 ", "01/01/99");
    // The trailing "partial" bytes are shorter than a record; the run below reports 2 entries, so
    // they are not copied.
    storetest::writeBytes(path("03062026Breakfast"), source + "partial");
    const QByteArray existing = storetest::mealRecord("Dinner", "9", "9", "9", "9", " 1 ", "03/07/26");
    storetest::writeBytes(path("03072026Dinner"), existing);

    // The slots are given in other case and with trailing spaces, yet they find
    // "03062026Breakfast" and write to the file named "Dinner".
    const storetest::ToolRun r = run({"copy-meal", "03062026", "BREAKFAST", "03072026", "dinner  "});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("2 entries copied.\n"));
    QByteArray expected = existing;
    // Each record is 208 bytes, and its first 20 are the slot and date padded as "Dinner
    // 03/07/26  "; the other 188 come unchanged from the source. With at = 0 and then 208, two
    // copies are appended after the existing entry.
    for (int at = 0; at < 2 * 208; at += 208)
        expected += QByteArray("Dinner    03/07/26  ") + source.mid(at + 20, 188);
    EXPECT_EQ(storetest::readBytes(path("03072026Dinner")), expected);
    EXPECT_EQ(storetest::readBytes(path("03062026Breakfast")), source + "partial");
}

TEST_F(CopyMealTool, RefusesWithStatusTwoAndWritesNothing)
{
    storetest::writeBytes(path("03062026Lunch"), storetest::mealRecord("Lunch", "1", "2", "3", "4"));
    // Snack1 is empty and Snack2 is 100 bytes, less than one 208-byte record, so neither holds an
    // entry to copy.
    storetest::writeBytes(path("03062026Snack1"), QByteArray());
    storetest::writeBytes(path("03062026Snack2"), QByteArray(100, 'x'));
    const QStringList refused[] = {
        {"copy-meal", "03052026", "Lunch", "03072026", "Lunch"},  // no such meal
        {"copy-meal", "03062026", "Snack1", "03072026", "Lunch"}, // empty file
        {"copy-meal", "03062026", "Snack2", "03072026", "Lunch"}, // partial record only
        {"copy-meal", "03062026", "Lunch", "03062026", "LUNCH "}, // the same meal
        {"copy-meal", "02302026", "Lunch", "03072026", "Lunch"},  // no such date
        {"copy-meal", "03062026", "Lunch", "03072026", "Supper"}, // no such slot
        {"copy-meal", "03062026", "Lunch", "03072026"},           // a missing argument
    };
    // Taken once before all runs; every refused run must leave exactly this snapshot.
    const QByteArray before = files();
    for (const QStringList& args : refused) {
        const storetest::ToolRun r = run(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(files(), before) << args.join(' ').toStdString();
    }
}

TEST_F(CopyMealTool, AnUndoIsRefusedAfterTheToolChangedItsRecord)
{
    QByteArray foods;
    for (const char* name : {"Apple", "Bread"})
        foods += storetest::bytesOf(storetest::food(QString::fromLatin1(name)));
    storetest::writeBytes(path("reze.dat"), foods);
    store::FoodDatabase db;
    store::ChangeLog log;
    std::vector<store::Step> steps;
    // Collects each undo step the database records; writeFood below must give exactly one.
    log.setListener([&](const store::Step& step) { steps.push_back(step); });
    db.recordChangesIn(&log);
    ASSERT_TRUE(db.open(path("reze.dat")).ok());
    ASSERT_TRUE(db.writeFood(2, storetest::food(QStringLiteral("Rye bread"))).ok());
    ASSERT_EQ(steps.size(), 1u);

    // The tool rewrites record 2 while db still holds the step, so the step's view of the record
    // is out of date.
    ASSERT_EQ(run({"edit-food", "2", "Rye bread", "2", "2", "2", "2", "1 slice"}).status, 0);
    const QByteArray edited = storetest::readBytes(path("reze.dat"));
    const store::Status undone = store::undoStep(dir.path(), steps.front());
    EXPECT_FALSE(undone.ok());
    EXPECT_EQ(undone.message(),
              QStringLiteral("Rye bread in reze.dat was changed or deleted by another program meanwhile; nothing was "
                             "written."));
    // A refused undo leaves the tool's edit on disk byte for byte.
    EXPECT_EQ(storetest::readBytes(path("reze.dat")), edited);
}

} // namespace
