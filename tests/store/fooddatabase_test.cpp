/*
 * Tests the food store over reze.dat, a file of fixed 120-byte records: opening, appending,
 * overwriting and deleting foods, and makelist's sorted and filtered lists of 1-based record
 * numbers. Most tests write raw record bytes through the storetest helpers, open the file, and
 * then check both what the database answers and the exact bytes left on disk. Tests with random
 * changes, and tests that edit the file behind the database, compare its list or its refusals with
 * what a fresh open reads. The text helpers that turn fields into stored bytes and back are tested
 * alongside. The read-only cases drop privileges through Unprivileged after setting file and
 * folder modes.
 */
#include "store/fields.h"
#include "store/fooddatabase.h"
#include "store/foodtexts.h"

#include "testfiles.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

using storetest::food;

class FoodDatabaseTest : public testing::Test {
protected:
    QString path() const { return QDir(dir.path()).filePath(QStringLiteral("reze.dat")); }

    // Writes one record per name, in order, as the whole file. A failed ASSERT here ends only this
    // helper, not the calling test.
    void openWith(std::initializer_list<const char*> names)
    {
        QByteArray bytes;
        for (const char* name : names)
            bytes += storetest::bytesOf(food(QString::fromLatin1(name)));
        storetest::writeBytes(path(), bytes);
        ASSERT_TRUE(db.open(path()).ok());
    }

    // Turns record numbers into their stored names, so list order can be compared as text.
    QStringList names(const std::vector<int>& records) const
    {
        QStringList out;
        for (int k : records)
            out << store::fieldValue(db.readFood(k).name);
        return out;
    }

    QTemporaryDir dir;
    store::FoodDatabase db;
};

// Opening a path that does not exist creates a zero-byte file rather than failing.
TEST_F(FoodDatabaseTest, OpenCreatesAnEmptyFile)
{
    ASSERT_TRUE(db.open(path()).ok());
    EXPECT_EQ(db.foodcount(), 0);
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_EQ(QFileInfo(path()).size(), 0);
    EXPECT_TRUE(db.makelist({}, {}).empty());
}

TEST_F(FoodDatabaseTest, DeleteMovesLaterRecordsUp)
{
    // Deleting record 2 of 3 leaves A followed by C in 240 bytes, so C is now record 2.
    openWith({"A", "B", "C"});
    ASSERT_TRUE(db.deleteFood(2).ok());
    EXPECT_EQ(db.foodcount(), 2);
    EXPECT_EQ(QFileInfo(path()).size(), 240);
    EXPECT_EQ(storetest::readBytes(path()), storetest::bytesOf(food("A")) + storetest::bytesOf(food("C")));
    EXPECT_EQ(names(db.makelist({}, {})), QStringList({"A", "C"}));
}

TEST_F(FoodDatabaseTest, DeletingTheOnlyFoodLeavesAnEmptyFile)
{
    openWith({"A"});
    ASSERT_TRUE(db.deleteFood(1).ok());
    EXPECT_EQ(QFileInfo(path()).size(), 0);
    EXPECT_TRUE(db.makelist({}, {}).empty());
    // Deletion must leave no path with ".new" appended behind once it finishes.
    EXPECT_FALSE(QFile::exists(path() + ".new"));
}

TEST_F(FoodDatabaseTest, DeleteOfANumberThatNamesNothingChangesNothing)
{
    openWith({"A", "B"});
    const QByteArray before = storetest::readBytes(path());
    // For two records, 0 and -1 are below the range and 3 is above it. Each refusal must leave the
    // count alone.
    for (int k : {0, 3, -1}) {
        EXPECT_FALSE(db.deleteFood(k).ok());
        EXPECT_EQ(db.foodcount(), 2);
    }
    EXPECT_EQ(storetest::readBytes(path()), before);
    EXPECT_EQ(db.readFood(3), store::FoodRecord()); // a stale number reads as never assigned
    // Writing to a number past the end is refused rather than growing the file.
    EXPECT_FALSE(db.writeFood(3, food("C")).ok());
    EXPECT_EQ(storetest::readBytes(path()), before);
}

TEST_F(FoodDatabaseTest, AppendWritesTheNextRecordAndListsIt)
{
    openWith({"Pear", "apple", "Banana", "Cherry", "date", "Fig", "grape", "Kiwi", "lime", "Mango"});
    ASSERT_TRUE(db.appendFood(food("avocado")).ok());
    EXPECT_EQ(db.foodcount(), 11);
    // Worked size: 11 records × 120 bytes = 1320.
    EXPECT_EQ(QFileInfo(path()).size(), 1320);
    // The order ignores case: apple, then avocado, then Banana, although a plain byte order would
    // put capitals first.
    EXPECT_EQ(names(db.makelist({}, {})).mid(0, 3), QStringList({"apple", "avocado", "Banana"}));
}

TEST_F(FoodDatabaseTest, MoreThanFiveThousandFoodsSurviveADeletion)
{
    QByteArray bytes;
    for (int i = 0; i < 6000; ++i)
        bytes += storetest::bytesOf(food(QStringLiteral("Food %1").arg(i)));
    storetest::writeBytes(path(), bytes);
    ASSERT_TRUE(db.open(path()).ok());
    ASSERT_TRUE(db.deleteFood(1).ok());
    EXPECT_EQ(db.foodcount(), 5999);
    // Removing record 1 shifts every later record up by exactly 120 bytes. The food written at i =
    // 5999 becomes record 5999.
    EXPECT_EQ(storetest::readBytes(path()), bytes.mid(120));
    EXPECT_EQ(store::fieldValue(db.readFood(5999).name), "Food 5999");
}

TEST_F(FoodDatabaseTest, PartialRecordIsNeverReadAndSurvivesReadsAndDeletion)
{
    const QByteArray whole = storetest::bytesOf(food("A")) + storetest::bytesOf(food("B"));
    // Fifty bytes is less than one record. They count as no food but must never be dropped.
    const QByteArray partial(50, 'x');
    storetest::writeBytes(path(), whole + partial);
    ASSERT_TRUE(db.open(path()).ok());
    EXPECT_EQ(db.foodcount(), 2);
    EXPECT_EQ(db.makelist({}, {}).size(), 2u);
    EXPECT_EQ(storetest::readBytes(path()), whole + partial);
    ASSERT_TRUE(db.deleteFood(1).ok());
    EXPECT_EQ(storetest::readBytes(path()), storetest::bytesOf(food("B")) + partial);
}

TEST_F(FoodDatabaseTest, WriteOverwritesInPlaceAndResorts)
{
    openWith({"A", "B", "C"});
    ASSERT_TRUE(db.writeFood(1, food("Z")).ok());
    EXPECT_EQ(db.foodcount(), 3);
    EXPECT_EQ(names(db.makelist({}, {})), QStringList({"B", "C", "Z"}));
    // Overwriting changes only the first 120 bytes, and the list re-sorts Z to the end.
    EXPECT_EQ(storetest::readBytes(path()).left(120), storetest::bytesOf(food("Z")));
}

TEST_F(FoodDatabaseTest, FilterAppliesPrefixAndSubstringTogether)
{
    openWith({"Blueberries", "Muffin, blueberry", "BLUEFISH", "Hamburger", "Cheese, cheddar", "Chicken",
              "Macaroni and cheese", " Blue cheese"});
    const auto list = [&](const char* incr, const char* str) {
        return names(
            db.makelist(store::searchTerm(QString::fromLatin1(incr)), store::searchTerm(QString::fromLatin1(str))));
    };
    // " Blue cheese" starts with a space, so the prefix blu leaves it out.
    EXPECT_EQ(list("blu", ""), QStringList({"Blueberries", "BLUEFISH"}));
    // The search term is trimmed, so padding around the prefix changes nothing.
    EXPECT_EQ(list("  blu  ", ""), QStringList({"Blueberries", "BLUEFISH"}));
    EXPECT_EQ(list("", "urge"), QStringList({"Hamburger"}));
    EXPECT_EQ(list("", "ham burger"), QStringList({"Hamburger"})); // words in any order
    // Both filters must hold. Chicken starts with ch but lacks cheese, and Macaroni and cheese has
    // cheese but does not start with ch.
    EXPECT_EQ(list("ch", "cheese"), QStringList({"Cheese, cheddar"}));
    EXPECT_EQ(list("", "blue ch"), QStringList({" Blue cheese"}));
    EXPECT_EQ(list("", "ch blue"), QStringList({" Blue cheese"}));
    EXPECT_EQ(list("", "cheese cheddar"), QStringList({"Cheese, cheddar"}));
    // The prefix is longer than the 65-byte name field, so no name can match it.
    EXPECT_EQ(list(std::string(66, 'A').c_str(), ""), QStringList());
}

TEST_F(FoodDatabaseTest, SubstringDoesNotRunFromOneNameIntoTheNext)
{
    // This name fills all 65 bytes of its field with no padding, so the next record's name starts
    // right after it in the file.
    const std::string full = std::string(64, 'A') + "X";
    openWith({full.c_str(), "Banana"});
    // XBAN would only match across the record boundary, so the search must stay within each name.
    EXPECT_TRUE(db.makelist({}, QStringLiteral("XBAN")).empty());
    EXPECT_EQ(db.makelist({}, QStringLiteral("AX")), std::vector<int>({1}));
}

TEST_F(FoodDatabaseTest, EntryTextIsNameSpaceServingAsStored)
{
    openWith({"Apple"});
    const QString text = db.entryText(1);
    // 101 characters: the name padded to 65, a space, then the serving padded to 35.
    EXPECT_EQ(text.size(), 101);
    EXPECT_EQ(text, QString("Apple").leftJustified(65) + " " + QString("1 serving").leftJustified(35));
}

TEST(FoodTexts, TextIsStoredAsWindows1252)
{
    const store::FoodRecord record = food(QString::fromUtf8("Crème brûlée €5 ☃"));
    // A character outside the code page, here the snowman, is stored as '?' and reads back as '?'.
    EXPECT_EQ(store::fieldBytes(record.name).substr(0, 17), "Cr\xE8me br\xFBl\xE9"
                                                            "e \x80"
                                                            "5 ?");
    EXPECT_EQ(store::fieldValue(record.name), QString::fromUtf8("Crème brûlée €5 ?"));
    // Search terms are trimmed and upper-cased, accented letters included.
    EXPECT_EQ(store::searchTerm(QString::fromUtf8(" crème ")), QString::fromUtf8("CRÈME"));
}

TEST(FoodTexts, NameIsCutTo65)
{
    const store::FoodRecord record = food(QString(70, 'n'));
    EXPECT_EQ(store::fieldBytes(record.name), std::string(65, 'n'));
}

TEST(FoodTexts, AnalysisShowsFieldsAsStored)
{
    const store::FoodRecord record = store::editorFoodRecord(u"X", u"3", u"20", u"1", u"150", u"1 cup");
    EXPECT_EQ(store::foodAnalysisText(record),
              "         Fat(g): 3    \r\n     Carbs(g): 20   \r\n   Protein(g): 1    \r\n      Calories: 150  ");
}

} // namespace

namespace {

// The list order kept up to date by every change is the order a fresh open
// computes from the file.
TEST_F(FoodDatabaseTest, ListOrderAfterChangesMatchesAFreshOpen)
{
    openWith({"b", "A", "c"});
    // A fixed seed makes the 300 random steps repeat the same way on every run.
    std::srand(7);
    // Case variants, an empty name and accented spellings give the sort many ties and near-ties to
    // keep straight.
    const char* names[] = {"apple",
                           "Apple",
                           "APPLE",
                           "b",
                           "Banana",
                           "",
                           "zeta",
                           ("\xE9"
                            "clair"),
                           "Eclair"};
    for (int step = 0; step < 300; ++step) {
        const QString name = QString::fromLatin1(names[std::rand() % 9]);
        // Servings "0" to "2" make equal names common, so the serving often decides the order.
        const QString serving = QString::number(std::rand() % 3);
        switch (std::rand() % 3) {
        case 0: ASSERT_TRUE(db.appendFood(store::makeFoodRecord(name, u"1", u"1", u"1", u"1", serving)).ok()); break;
        case 1:
            // The guard avoids rand() % 0, which is undefined.
            if (db.foodcount() > 0) {
                ASSERT_TRUE(db.writeFood(1 + std::rand() % db.foodcount(),
                                         store::makeFoodRecord(name, u"1", u"1", u"1", u"1", serving))
                                .ok());
            }
            break;
        default:
            if (db.foodcount() > 0) {
                ASSERT_TRUE(db.deleteFood(1 + std::rand() % db.foodcount()).ok());
            }
        }
    }
    store::FoodDatabase fresh;
    ASSERT_TRUE(fresh.open(path()).ok());
    EXPECT_EQ(db.foodcount(), fresh.foodcount());
    // Unfiltered, prefix-filtered and substring-filtered lists must all agree with the freshly
    // opened database.
    EXPECT_EQ(db.makelist({}, {}), fresh.makelist({}, {}));
    EXPECT_EQ(db.makelist(QStringLiteral("A"), {}), fresh.makelist(QStringLiteral("A"), {}));
    EXPECT_EQ(db.makelist({}, QStringLiteral("CLAIR")), fresh.makelist({}, QStringLiteral("CLAIR")));
}

} // namespace

namespace {

// A half-written record at the end is covered by the next append.
TEST_F(FoodDatabaseTest, AppendGoesOverAPartialRecord)
{
    storetest::writeBytes(path(), storetest::bytesOf(food("A")) + storetest::bytesOf(food("B")) + QByteArray(50, 'x'));
    ASSERT_TRUE(db.open(path()).ok());
    ASSERT_TRUE(db.appendFood(food("C")).ok());
    const QByteArray bytes = storetest::readBytes(path());
    // 360 bytes means C starts at offset 240, over the 50 partial bytes and not after them.
    ASSERT_EQ(bytes.size(), 360);
    EXPECT_EQ(bytes.mid(240), storetest::bytesOf(food("C")));
    EXPECT_EQ(names(db.makelist({}, {})), (QStringList{"A", "B", "C"}));
    store::FoodDatabase fresh;
    ASSERT_TRUE(fresh.open(path()).ok());
    EXPECT_EQ(fresh.foodcount(), 3);
}

// The list is ordered by the whole entry: a name, then its serving.
// Another program changes a record in place, size unchanged, within the file
// system's time resolution: only the record read back from the disk tells.
TEST_F(FoodDatabaseTest, AnEditOfARecordChangedUnseenOnDiskIsRefused)
{
    openWith({"Apple", "Bread", "Cheese"});
    const store::FoodRecord bread = db.readFood(2);
    struct stat before;
    // The file's times are saved before the edit so that they can be restored afterwards.
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &before), 0);
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Offset 120 is record 2, so Bread is overwritten without changing the file's size.
        ASSERT_TRUE(file.seek(120));
        ASSERT_EQ(file.write(storetest::bytesOf(food("Brioche"))), 120);
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    // Restoring the saved access and change times hides the edit from any check of size and time.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path()).constData(), times, 0), 0);
    ASSERT_FALSE(db.refresh()); // the change does not show in size or time

    // Passing the record read earlier makes the write compare it with the disk. Brioche there does
    // not match Bread, so the write is refused.
    const store::Status written = db.writeFood(2, food("Bread", "9"), &bread);
    EXPECT_FALSE(written.ok());
    EXPECT_TRUE(written.message().contains("changed or deleted by another program")) << written.message().toStdString();
    EXPECT_EQ(storetest::readBytes(path()).mid(120, 120), storetest::bytesOf(food("Brioche")));
    // After the refusal, reading record 2 gives what the disk now holds.
    EXPECT_EQ(store::fieldValue(db.readFood(2).name).trimmed(), "Brioche");
}

TEST_F(FoodDatabaseTest, SameNameListsByServing)
{
    storetest::writeBytes(path(), storetest::bytesOf(food("Milk", "1", "1", "1", "1", "2 cups")) +
                                      storetest::bytesOf(food("Milk", "1", "1", "1", "1", "1 cup")));
    ASSERT_TRUE(db.open(path()).ok());
    // Equal names fall back to the serving, so 1 cup (record 2) comes before 2 cups (record 1).
    EXPECT_EQ(db.makelist({}, {}), (std::vector<int>{2, 1}));
    ASSERT_TRUE(db.appendFood(food("Milk", "1", "1", "1", "1", "1 pint")).ok());
    ASSERT_TRUE(db.appendFood(food("Milk", "1", "1", "1", "1", "1 cup")).ok());
    // Worked order: 1 cup as record 2, 1 cup as record 4, 1 pint as record 3, 2 cups as record 1.
    // Fully equal entries keep record-number order.
    EXPECT_EQ(db.makelist({}, {}), (std::vector<int>{2, 4, 3, 1}));
}

class ReadOnlyFoods : public FoodDatabaseTest {
protected:
    // The folder goes through Unprivileged::openUp before the two records are written. Each test
    // then sets the file's mode itself.
    void SetUp() override
    {
        Unprivileged::openUp(dir.path());
        storetest::writeBytes(path(), storetest::bytesOf(food("A")) + storetest::bytesOf(food("B")));
    }
};

TEST_F(ReadOnlyFoods, AFileThatCannotBeWrittenIsReadAndEveryChangeRefused)
{
    ::chmod(QFile::encodeName(path()).constData(), 0444);
    const QByteArray before = storetest::readBytes(path());
    Unprivileged nobody;
    ASSERT_TRUE(db.open(path()).ok());
    EXPECT_EQ(db.foodcount(), 2);
    // A file that cannot be written still opens and lists normally.
    EXPECT_EQ(names(db.makelist({}, {})), (QStringList{"A", "B"}));
    EXPECT_TRUE(db.readOnlyReason().contains("reze.dat")) << db.readOnlyReason().toStdString();

    const store::FoodRecord a = food("A");
    for (const store::Status& refused :
         {db.appendFood(food("C")), db.writeFood(1, food("Z")), db.writeFood(1, food("Z"), &a), db.deleteFood(1)}) {
        EXPECT_FALSE(refused.ok());
        EXPECT_TRUE(refused.message().contains("cannot be changed") || refused.message().contains("not changed"))
            << refused.message().toStdString();
    }
    // None of the refused calls may touch the bytes or the count.
    EXPECT_EQ(storetest::readBytes(path()), before);
    EXPECT_EQ(db.foodcount(), 2);
}

TEST_F(ReadOnlyFoods, AFolderThatCannotBeWrittenIsTold)
{
    ::chmod(QFile::encodeName(path()).constData(), 0666);
    // The file itself is writable, but the folder is 0555.
    Unprivileged::openUp(dir.path(), 0555);
    Unprivileged nobody;
    ASSERT_TRUE(db.open(path()).ok());
    EXPECT_TRUE(db.readOnlyReason().contains("folder")) << db.readOnlyReason().toStdString();
    const QByteArray before = storetest::readBytes(path());
    EXPECT_FALSE(db.deleteFood(1).ok()); // no room for the new file beside it
    EXPECT_EQ(storetest::readBytes(path()), before);
}

TEST_F(FoodDatabaseTest, AWritableDatabaseHasNoReadOnlyReason)
{
    openWith({"A"});
    EXPECT_EQ(db.readOnlyReason(), QString());
}

} // namespace
