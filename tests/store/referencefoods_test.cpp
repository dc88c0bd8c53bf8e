// The reference food file: reading, list order and the two searches.
#include "store/fields.h"
#include "store/fooddatabase.h"
#include "store/referencefoods.h"

#include "testfiles.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

using storetest::food;

// Loads a ReferenceFoods from a bvuninst.dlm written in a temporary directory; names turns listed
// record numbers into their names.
class ReferenceFoodsTest : public testing::Test {
protected:
    QString path() const { return QDir(dir.path()).filePath(QStringLiteral("bvuninst.dlm")); }

    void loadWith(const std::vector<store::FoodRecord>& foods, const QByteArray& tail = {})
    {
        QByteArray bytes;
        for (const store::FoodRecord& f : foods)
            bytes += storetest::bytesOf(f);
        storetest::writeBytes(path(), bytes + tail);
        // A failed ASSERT inside a helper returns only from the helper, so the test itself goes
        // on.
        ASSERT_TRUE(reference.load(path()).ok());
    }

    QStringList names(const std::vector<int>& records) const
    {
        QStringList out;
        for (int k : records)
            out << store::fieldValue(reference.food(k).name);
        return out;
    }

    QTemporaryDir dir;
    store::ReferenceFoods reference;
};

TEST_F(ReferenceFoodsTest, ListOrderIgnoresCaseThenServingThenRecord)
{
    // For the same name, "2 cups" comes after "1 cup". The Latin-1 É of record 4 sorts after plain
    // E, so record 4 comes last.
    loadWith({food("b"), food("A", "1", "2", "3", "4", "2 cups"), food("a", "1", "2", "3", "4", "1 CUP"),
              food(QString::fromLatin1("\xc9"
                                       "clair")),
              food("Eclair"), food("A", "1", "2", "3", "4", "1 cup")});
    EXPECT_EQ(reference.count(), 6);
    // "a 1 CUP" and "A 1 cup" are the same entry without regard to case: record order.
    EXPECT_EQ(reference.makelist({}, {}), (std::vector<int>{3, 6, 2, 1, 5, 4}));
    // An entry is the name padded to 65, a blank, and the serving padded to 35.
    EXPECT_EQ(reference.entryText(2),
              QStringLiteral("A").leftJustified(65) + ' ' + QStringLiteral("2 cups").leftJustified(35));
}

TEST_F(ReferenceFoodsTest, ReadingTheFile)
{
    // 119 stray bytes, one short of a record, follow the two foods.
    loadWith({food("A"), food("B")}, QByteArray(119, 'x'));
    EXPECT_EQ(reference.count(), 2); // the partial record is not a food
    EXPECT_EQ(reference.food(2), food("B"));
    // A record number past the end gives an empty FoodRecord.
    EXPECT_EQ(reference.food(3), store::FoodRecord());
    EXPECT_EQ(reference.makelist({}, {}).size(), 2u);

    // An empty file loads as a valid file with no foods.
    storetest::writeBytes(path(), {});
    ASSERT_TRUE(reference.load(path()).ok());
    EXPECT_EQ(reference.count(), 0);

    QFile::remove(path());
    // A missing file fails with a message naming it and leaves no foods to list.
    const store::Status missing = reference.load(path());
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.message().contains(QStringLiteral("bvuninst.dlm")));
    EXPECT_EQ(reference.count(), 0);
    EXPECT_TRUE(reference.makelist({}, {}).empty());
}

// The main window's list and the import window's list answer every search
// alike: the same file as reze.dat and as bvuninst.dlm lists the same.
TEST_F(ReferenceFoodsTest, SearchesAnswerAsTheFoodList)
{
    std::vector<store::FoodRecord> foods;
    for (const char* name :
         {"Muffin, blueberry", "Blueberries", "BLUEFISH", "Hamburger", "Ham burger patty", "Cheese, cheddar",
          "Chicken, cheese filled", " Chili", "\xe9pinards", "\xc9PICES", "caf\xe9 au lait", "A"})
        foods.push_back(food(QString::fromLatin1(name)));
    // This record's name is all NUL bytes; it is in the file but matches no search case below.
    store::FoodRecord unnamed = food("x");
    unnamed.name.fill('\0');
    foods.push_back(unnamed);
    loadWith(foods);
    // The same bytes are written as reze.dat and opened by FoodDatabase, so the two lists can be
    // compared case by case.
    storetest::writeBytes(QDir(dir.path()).filePath("reze.dat"), storetest::readBytes(path()));
    store::FoodDatabase db;
    ASSERT_TRUE(db.open(QDir(dir.path()).filePath("reze.dat")).ok());

    const struct {
        const char* prefix;
        const char* contains;
        std::vector<const char*> listed;
    } cases[] = {
        {"BLU", "", {"Blueberries", "BLUEFISH"}},
        {"", "URGE", {"Ham burger patty", "Hamburger"}},
        {"", "HAM BURGER", {"Ham burger patty", "Hamburger"}}, // words in any order
        {"CH", "CHEESE", {"Cheese, cheddar", "Chicken, cheese filled"}},
        {"", "CHILI", {" Chili"}},
        {"CHI", "", {"Chicken, cheese filled"}},
        {"\xc9P", "", {"\xc9PICES", "\xe9pinards"}},
        {"", "\xc9 AU", {"caf\xe9 au lait"}},
        {"A", "", {"A"}},
        {"", "A", {"A", "caf\xe9 au lait", "Cheese, cheddar", "Ham burger patty", "Hamburger", "\xe9pinards"}},
    };
    // A prefix must start the name, so CHI misses " Chili", while CHILI as a contains word finds
    // it. É matches é in both searches, and the words of a contains search may appear in any
    // order.
    for (const auto& c : cases) {
        const QString prefix = QString::fromLatin1(c.prefix);
        const QString contains = QString::fromLatin1(c.contains);
        const std::vector<int> records = reference.makelist(prefix, contains);
        EXPECT_EQ(records, db.makelist(prefix, contains)) << c.prefix << " / " << c.contains;
        QStringList expected;
        for (const char* name : c.listed)
            expected << QString::fromLatin1(name);
        EXPECT_EQ(names(records), expected) << c.prefix << " / " << c.contains;
    }
}

} // namespace
