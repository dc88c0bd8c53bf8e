// The search both food lists share: words in any order, and the name index
// against the plain definition while the food database changes under it.
#include "store/cp1252.h"
#include "store/fields.h"
#include "store/fooddatabase.h"
#include "store/foodtexts.h"
#include "store/namescan.h"
#include "store/referencefoods.h"

#include "testfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>

namespace {

using storetest::food;

// Words in any order, through both lists (one file as reze.dat and as
// bvuninst.dlm): every case lists the same in each.
TEST(WordsInAnyOrder, ThroughBothLists)
{
    QTemporaryDir dir;
    const QStringList names = {"Cheese, cheddar",
                               "Cheddar biscuits",
                               "Chicken, cheese filled",
                               "Hamburger",
                               "Ham burger patty",
                               QString::fromLatin1("Caf\xe9 au lait"),
                               QString::fromLatin1("\xc9pinards, cuits"),
                               "Blueberries"};
    QByteArray bytes;
    for (const QString& name : names)
        bytes += storetest::bytesOf(food(name));
    const QString dbPath = QDir(dir.path()).filePath("reze.dat");
    const QString refPath = QDir(dir.path()).filePath("bvuninst.dlm");
    storetest::writeBytes(dbPath, bytes);
    storetest::writeBytes(refPath, bytes);
    store::FoodDatabase db;
    store::ReferenceFoods reference;
    ASSERT_TRUE(db.open(dbPath).ok());
    ASSERT_TRUE(reference.load(refPath).ok());

    const struct {
        const char* typed;
        std::vector<const char*> listed;
    } cases[] = {
        {"cheddar", {"Cheddar biscuits", "Cheese, cheddar"}}, // one word: as a substring always did
        {"cheese cheddar", {"Cheese, cheddar"}},              // the words in another order
        {"cheddar cheese", {"Cheese, cheddar"}},
        {"Cheese, cheddar", {"Cheese, cheddar"}},                         // the stored phrase still finds it
        {"  cheese   cheddar  ", {"Cheese, cheddar"}},                    // extra blanks
        {"cheese cheese", {"Cheese, cheddar", "Chicken, cheese filled"}}, // a repeated word
        {"ched dar", {"Cheddar biscuits", "Cheese, cheddar"}},            // words side by side
        {"chedd eddar", {"Cheddar biscuits", "Cheese, cheddar"}},         // words that overlap
        {"ham burger", {"Ham burger patty", "Hamburger"}},
        {"burger ham", {"Ham burger patty", "Hamburger"}},
        {"cheese biscuits", {}},                       // every word must be there
        {"\xe9pinards cuits", {"\xc9pinards, cuits"}}, // non-ASCII letters, any case
        {"LAIT caf\xc9", {"Caf\xe9 au lait"}},
        {"r",
         {"Blueberries", "Cheddar biscuits", "Cheese, cheddar", "Ham burger patty", "Hamburger", "\xc9pinards, cuits"}},
    };
    for (const auto& c : cases) {
        const QString term = store::searchTerm(QString::fromLatin1(c.typed));
        const std::vector<int> records = db.makelist({}, term);
        EXPECT_EQ(reference.makelist({}, term), records) << c.typed;
        QStringList listed, expected;
        for (int record : records)
            listed << store::fieldValue(db.readFood(record).name);
        for (const char* name : c.listed)
            expected << QString::fromLatin1(name);
        EXPECT_EQ(listed, expected) << c.typed;
    }
    // With a prefix: the words are looked for among the foods it picks.
    const auto rec = db.makelist(store::searchTerm(u"ch"), store::searchTerm(u"cheese cheddar"));
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(store::fieldValue(db.readFood(rec[0]).name), "Cheese, cheddar");
    // A word longer than a name matches nothing.
    EXPECT_TRUE(db.makelist({}, QString(66, 'A') + " cheese").empty());
}

TEST(WordsInAnyOrder, TermWords)
{
    using Words = std::vector<std::string_view>;
    EXPECT_EQ(store::termWords(""), Words{});
    EXPECT_EQ(store::termWords("   "), Words{});
    EXPECT_EQ(store::termWords(" A  BC "), (Words{"A", "BC"}));
    EXPECT_EQ(store::termWords("A,B"), Words{"A,B"});
}

// The plain definition of the food list: every record whose upper-case name
// starts with the prefix and holds each word, ordered by upper-case name,
// then upper-case serving, then record number.
std::vector<int> plainList(const store::FoodDatabase& db, const std::string& prefix, const std::string& term)
{
    struct Entry {
        std::string name, serving;
        int record;
    };
    std::vector<Entry> entries;
    for (int r = 1; r <= db.foodcount(); ++r) {
        const store::FoodRecord f = db.readFood(r);
        const std::string name = store::upperCp1252(std::string_view(f.name.data(), f.name.size()));
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        bool holds = true;
        for (std::string_view word : store::termWords(term))
            holds = holds && name.find(word) != std::string::npos;
        if (holds)
            entries.push_back({name, store::upperCp1252(std::string_view(f.serving.data(), f.serving.size())), r});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.name, a.serving, a.record) < std::tie(b.name, b.serving, b.record);
    });
    std::vector<int> records;
    for (const Entry& e : entries)
        records.push_back(e.record);
    return records;
}

// Random names from a small alphabet (many near matches, equal names) and
// random changes of every kind the store makes, another program's included;
// after each, random searches list what the plain definition lists.
TEST(NameIndex, AgreesWithAPlainScanUnderRandomChanges)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("reze.dat");
    store::FoodDatabase db;
    ASSERT_TRUE(db.open(path).ok());
    store::FoodDatabase other; // another program on the same file
    ASSERT_TRUE(other.open(path).ok());

    std::mt19937 random(20261213);
    const std::string alphabet = "abczAB `{ \xe9\xc9,"; // the ends of the ASCII letters too
    const auto text = [&](std::size_t most) {
        std::string s(random() % (most + 1), ' ');
        for (char& c : s)
            c = alphabet[random() % alphabet.size()];
        return s;
    };
    const auto randomFood = [&] {
        return store::makeFoodRecord(store::fromCp1252(text(random() % 3 == 0 ? 70 : 8)), u"1", u"2", u"3", u"4",
                                     store::fromCp1252(text(3)));
    };
    for (int step = 0; step < 2000; ++step) {
        const int count = db.foodcount();
        switch (random() % 6) {
        case 0:
        case 1: ASSERT_TRUE(db.appendFood(randomFood()).ok()); break;
        case 2:
            if (count > 0) {
                ASSERT_TRUE(db.writeFood(1 + int(random() % count), randomFood()).ok());
            }
            break;
        case 3:
            if (count > 0) {
                ASSERT_TRUE(db.deleteFood(1 + int(random() % count)).ok());
            }
            break;
        case 4: // another program appends, and this one reads the file again
            ASSERT_TRUE(other.appendFood(randomFood()).ok());
            db.refresh();
            break;
        case 5: // another program deletes; this one finds out at its next change
            other.refresh();
            if (other.foodcount() > 0) {
                ASSERT_TRUE(other.deleteFood(1 + int(random() % other.foodcount())).ok());
            }
            ASSERT_TRUE(db.appendFood(randomFood()).ok());
            break;
        }
        for (int search = 0; search < 3; ++search) {
            const std::string prefix = random() % 3 == 0 ? store::upperCp1252(text(2)) : std::string();
            const std::string term = store::upperCp1252(text(6));
            ASSERT_EQ(db.makelist(store::fromCp1252(prefix), store::fromCp1252(term)), plainList(db, prefix, term))
                << "step " << step << " prefix '" << prefix << "' term '" << term << "'";
        }
    }
}

} // namespace
