// The CSV layer: the RFC 4180 reader and writer, plain decimals, the food
// table import's checks, the foods and meals exports and the one write that
// appends an imported table.
#include "store/csv.h"
#include "store/fields.h"
#include "store/foodcsv.h"
#include "store/fooddatabase.h"
#include "store/mealcsv.h"
#include "store/mealstore.h"
#include "store/numtext.h"

#include "testfiles.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <string>
#include <sys/stat.h>

namespace {

using storetest::food;

// ---- reading ---------------------------------------------------------------

struct ReadCase {
    const char* what;
    std::string bytes;
    // Rows as "line:cell|cell|..." ("!problem" after a row that has one).
    std::vector<std::string> rows;
};

// Writes a row as "line:cell|cell" with " !problem" appended when the row has one, the same form
// kReadCases lists, so a mismatch prints readably.
std::string shown(const store::CsvRow& row)
{
    std::string text = std::to_string(row.line) + ":" + row.cells.join('|').toStdString();
    if (!row.problem.isEmpty())
        text += " !" + row.problem.toStdString();
    return text;
}

// Line numbers count physical lines, so a line break inside quotes moves the next row's number on
// (rows 1, 3 and 6 in one case). A problem marks only its own row, and reading goes on with the
// next row.
const ReadCase kReadCases[] = {
    {"plain rows, LF", "a,b\nc,d\n", {"1:a|b", "2:c|d"}},
    {"CR LF, no line end after the last row", "a,b\r\nc,d", {"1:a|b", "2:c|d"}},
    {"a CR alone ends a row", "a\rb\r", {"1:a", "2:b"}},
    {"a byte-order mark is skipped", "\xEF\xBB\xBFname,x\r\n", {"1:name|x"}},
    {"a mark later on is text",
     "a,\xEF\xBB\xBF"
     "b\n",
     {"1:a|\xEF\xBB\xBF"
      "b"}},
    {"empty cells and a trailing comma", ",,\nx,\n", {"1:||", "2:x|"}},
    {"an empty line is one empty cell", "a\n\nb\n", {"1:a", "2:", "3:b"}},
    {"quoted comma and doubled quotes", "\"a,b\",\"say \"\"hi\"\"\"\n", {"1:a,b|say \"hi\""}},
    {"a quoted empty cell", "\"\",x\n", {"1:|x"}},
    {"quoted line ends count as lines",
     "\"two\r\nlines\",x\n\"three\nmore\nlines\"\nlast\n",
     {"1:two\r\nlines|x", "3:three\nmore\nlines", "6:last"}},
    {"a quote inside an unquoted cell is kept", "12\" pizza,1\n", {"1:12\" pizza|1"}},
    {"UTF-8 text", "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\n", {"1:Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"}},
    {"a quoted cell never closed", "a,\"open\nb,c\n", {"1:a|open\nb,c\n !has a quoted cell that is never closed"}},
    {"text after a closing quote", "\"a\"b,c\nd\n", {"1:a|c !has text after the closing quote of a cell", "2:d"}},
    {"bytes that are not UTF-8 spoil their row only",
     "ok\nbad\xFF,x\nok again\n",
     {"1:ok", "2:bad\xEF\xBF\xBD|x !holds bytes that are not UTF-8 text", "3:ok again"}},
    {"nothing at all", "", {}},
    {"a mark and nothing else", "\xEF\xBB\xBF", {}},
};

TEST(CsvReader, ReadsEachCaseAsRfc4180Has)
{
    for (const ReadCase& c : kReadCases) {
        std::vector<std::string> rows;
        for (const store::CsvRow& row : store::readCsv(c.bytes))
            rows.push_back(shown(row));
        // Compares the whole list of rows, so a missing or extra row fails as well, and names the
        // case.
        EXPECT_EQ(rows, c.rows) << c.what;
    }
}

TEST(CsvWriter, QuotesOnlyWhatMustBeQuotedAndEndsRowsInCrLf)
{
    // Only cells holding a comma, quote, CR or LF are quoted. The empty last cell stays bare,
    // which leaves a comma just before the CR LF.
    EXPECT_EQ(store::csvRow({"plain", "a,b", "say \"hi\"", "two\nlines", "cr\r", ""}),
              "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\r\",\r\n");
    // What the writer writes, the reader reads back.
    const QStringList cells{"x,y", "\"", "\r\n", " spaced ", "Crème"};
    // Cells go through the writer and back through the reader; the spaces around " spaced " and a
    // lone CR LF cell must survive.
    const auto rows = store::readCsv(store::csvRow(cells).toStdString());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells, cells);
}

// ---- the food table ----------------------------------------------------------

QByteArray stored(const store::FoodRecord& record) { return storetest::bytesOf(record); }

TEST(FoodCsvImport, ReadsTheNeededColumnsInAnyOrderAndCaseAndIgnoresOthers)
{
    const std::string table = "\xEF\xBB\xBF"
                              "Cal, SERVING ,note,prot,carb,fat,Name\r\n"
                              "95,1 medium,\"crisp, red\",.5,25,0.3,\"Apple, \"\"Gala\"\"\"\r\n"
                              ",,\r\n"
                              "\"\",,,,,,\n"
                              "0,100 g,,,12.5,,Rice\n";
    const store::FoodCsvImport import = store::readFoodCsv(table);
    ASSERT_TRUE(import.ok()) << import.problemLines(5).join('\n').toStdString();
    ASSERT_EQ(import.rows.size(), 2u); // the rows without text are skipped
    EXPECT_EQ(import.rows[0].line, 2);
    EXPECT_EQ(import.rows[1].line, 5);
    // food() takes name, fat, carb, prot, cal and serving in that order, matching how the header's
    // columns map here.
    EXPECT_EQ(stored(import.rows[0].food), stored(food("Apple, \"Gala\"", "0.3", "25", ".5", "95", "1 medium")));
    EXPECT_EQ(stored(import.rows[1].food), stored(food("Rice", "", "12.5", "", "0", "100 g")));
}

TEST(FoodCsvImport, StoresTextsCutToTheirFieldsAndNumbersInFiveCharacters)
{
    // A 70-character name is cut to the 65 the name field holds, and a 38-character serving to 35.
    const QString longName = QString(70, 'N');
    const QString longServing = QString(35, 'S') + "cut";
    const std::string table = "name,serving,fat,carb,prot,cal\n" + longName.toStdString() + "," +
                              longServing.toStdString() + ",12.34,0.0123,0.00004, 99999 \n";
    const store::FoodCsvImport import = store::readFoodCsv(table);
    ASSERT_TRUE(import.ok()) << import.problemLines(5).join('\n').toStdString();
    const store::FoodRecord& f = import.rows.at(0).food;
    EXPECT_EQ(store::fieldValue(f.name), QString(65, 'N'));
    EXPECT_EQ(store::fieldValue(f.serving), QString(35, 'S'));
    // As typed when it fits, else the nearest text that does.
    EXPECT_EQ(store::fieldText(f.fat), "12.34");
    // Numbers must fit five characters: "0.0123" is kept as ".0123", "0.00004" becomes "4E-5"
    // padded with a space, and " 99999 " is trimmed to five digits.
    EXPECT_EQ(store::fieldText(f.carb), ".0123");
    EXPECT_EQ(store::fieldText(f.prot), "4E-5 ");
    EXPECT_EQ(store::fieldText(f.cal), "99999");
}

struct RefusedCase {
    const char* what;
    std::string table;
    const char* problems; // problemLines, one per line
};

const RefusedCase kRefusedCases[] = {
    {"an empty file", "",
     "line 1: no header: the first row must name the columns name, serving, fat, carb, prot and cal"},
    {"a missing column", "name,serving,fat,carb,prot\nA,1,1,1,1\n",
     "line 1: the header has no column cal (it needs name, serving, fat, carb, prot and cal)"},
    {"a column named twice", "name,serving,fat,carb,prot,cal,NAME\n", "line 1: the header names the column name twice"},
    {"a header never closed", "\"name,serving,fat,carb,prot,cal\n", "line 1: has a quoted cell that is never closed"},
    {"a header and no foods", "name,serving,fat,carb,prot,cal\r\n\r\n", "no foods: nothing follows the header"},
    {"a short row", "name,serving,fat,carb,prot,cal,note\nA,cup,1,2,3,4\n",
     "line 2: has 6 cells where the header has 7"},
    {"bad numbers", "name,serving,fat,carb,prot,cal\nA,cup,3g,x,-1,1e3\n",
     "line 2: fat \"3g\" is not a number (such as 12, 12.5 or .5); carb \"x\" is not a number (such as 12, 12.5 or "
     ".5); prot \"-1\" is not a number (such as 12, 12.5 or .5); cal \"1e3\" is not a number (such as 12, 12.5 or "
     ".5)"},
    {"two points, a point alone", "name,serving,fat,carb,prot,cal\nA,cup,1.2.3,.,1,1\n",
     "line 2: fat \"1.2.3\" is not a number (such as 12, 12.5 or .5); carb \".\" is not a number (such as 12, 12.5 "
     "or .5)"},
    {"a number too large", "name,serving,fat,carb,prot,cal\nA,cup,1,1,1,100000\n",
     "line 2: cal 100000 is too large (at most 99999)"},
    {"empty name and serving", "name,serving,fat,carb,prot,cal\n  ,,1,1,1,1\n",
     "line 2: the name is empty; the serving is empty"},
    {"a line break in a name", "name,serving,fat,carb,prot,cal\n\"two\nlines\",cup,1,1,1,1\n",
     "line 2: the name holds a line break or another control character"},
    {"a quote never closed in a row", "name,serving,fat,carb,prot,cal\nA,cup,1,1,1,1\n\"B,cup,1,1,1,1\n",
     "line 3: has a quoted cell that is never closed"},
    {"not UTF-8", "name,serving,fat,carb,prot,cal\nCr\xE8me,cup,1,1,1,1\n",
     "line 2: holds bytes that are not UTF-8 text"},
    {"only the bad rows are named",
     "name,serving,fat,carb,prot,cal\nA,cup,1,1,1,1\nB,cup,y,1,1,1\nC,cup,1,1,1,1\n,,,,,\nD,,1,1,1,1\n",
     "line 3: fat \"y\" is not a number (such as 12, 12.5 or .5)\nline 6: the serving is empty"},
};

TEST(FoodCsvImport, RefusesEachProblemNamingItsLine)
{
    for (const RefusedCase& c : kRefusedCases) {
        const store::FoodCsvImport import = store::readFoodCsv(c.table);
        EXPECT_FALSE(import.ok()) << c.what;
        // A limit of 20 covers every case here, so the whole expected text is compared.
        EXPECT_EQ(import.problemLines(20).join('\n'), QString::fromUtf8(c.problems)) << c.what;
    }
}

TEST(FoodCsvImport, ProblemLinesStopAtTheLimit)
{
    std::string table = "name,serving,fat,carb,prot,cal\n";
    for (int i = 0; i < 30; ++i)
        table += "A,,1,1,1,1\n";
    const store::FoodCsvImport import = store::readFoodCsv(table);
    EXPECT_EQ(import.badRows(), 30);
    const QStringList lines = import.problemLines(20);
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines.back(), "line 21: the serving is empty");
}

// ---- exports and the write ---------------------------------------------------

class CsvFilesTest : public testing::Test {
protected:
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // Writes the records back to back as the whole reze.dat, one record after another in list
    // order.
    void writeFoods(const std::vector<store::FoodRecord>& foods)
    {
        QByteArray bytes;
        for (const store::FoodRecord& f : foods)
            bytes += storetest::bytesOf(f);
        storetest::writeBytes(path("reze.dat"), bytes);
    }

    QTemporaryDir dir;
    store::FoodDatabase db;
};

// Texts the reference file and other programs store: exponents, no leading
// zero, a full serving field, padding and a record never assigned.
std::vector<store::FoodRecord> storedFoods()
{
    return {food("Apple, \"Gala\"", "0.3 ", "25", ".5", "95", "1 medium"), food("Salt", "4E-5", "0", "", "0", "1 tsp"),
            food("Cr\u00e8me fra\u00eeche", "12.34", ".0123", "1.2", "120", QString(35, 'S')),
            food("  Leading", "1", "2", "3", "4", "cup")};
}

TEST_F(CsvFilesTest, ExportsFoodsInRecordOrderWithPlainDecimals)
{
    std::vector<store::FoodRecord> foods = storedFoods();
    // Appended as record 5; it exports with empty texts and zeros.
    foods.push_back(store::FoodRecord()); // never assigned: NULs
    writeFoods(foods);
    ASSERT_TRUE(db.open(path("reze.dat")).ok());
    // Numbers are written as plain decimals: "4E-5" becomes 0.00004, ".5" becomes 0.5, an empty
    // field becomes 0, and the padding in "0.3 " is dropped. Leading spaces in a name are kept.
    EXPECT_EQ(store::foodsCsv(db), "record,name,serving,fat,carb,prot,cal\r\n"
                                   "1,\"Apple, \"\"Gala\"\"\",1 medium,0.3,25,0.5,95\r\n"
                                   "2,Salt,1 tsp,0.00004,0,0,0\r\n"
                                   "3,Cr\u00e8me fra\u00eeche," +
                                       QString(35, 'S') +
                                       ",12.34,0.0123,1.2,120\r\n"
                                       "4,  Leading,cup,1,2,3,4\r\n"
                                       "5,,,0,0,0,0\r\n");
}

TEST_F(CsvFilesTest, ExportedFoodsImportWithTheSameNamesServingsAndValues)
{
    const std::vector<store::FoodRecord> foods = storedFoods();
    writeFoods(foods);
    ASSERT_TRUE(db.open(path("reze.dat")).ok());
    const store::FoodCsvImport import = store::readFoodCsv(store::foodsCsv(db).toStdString());
    ASSERT_TRUE(import.ok()) << import.problemLines(5).join('\n').toStdString();
    ASSERT_EQ(import.rows.size(), foods.size());
    for (std::size_t i = 0; i < import.rows.size(); ++i) {
        const store::FoodRecord& was = foods[i];
        const store::FoodRecord& now = import.rows[i].food;
        EXPECT_EQ(store::fieldValue(now.name), store::fieldValue(was.name));
        EXPECT_EQ(store::fieldValue(now.serving), store::fieldValue(was.serving));
        for (auto field :
             {&store::FoodRecord::fat, &store::FoodRecord::carb, &store::FoodRecord::prot, &store::FoodRecord::cal}) {
            // Values are compared through numval, not as text, because the export changes the form
            // ("4E-5" to "0.00004") while the value must stay the same.
            EXPECT_EQ(store::numval(store::fieldBytes(now.*field)), store::numval(store::fieldBytes(was.*field)))
                << i << " " << store::fieldText(was.*field).toStdString();
        }
    }
}

TEST_F(CsvFilesTest, ExportsMealEntriesByDateSlotAndPositionAsTheStoreWroteThem)
{
    store::MealStore meals(dir.path());
    const QDate day(2026, 3, 6);
    // Slot numbers follow the export's names: 0 is Breakfast, 4 Dinner and 5 Snack3.
    ASSERT_TRUE(meals.add({day, 4}, food("Soup, \"hot\"", "2.5", "10", "3", "80", "1 bowl"), u"1.5").ok());
    ASSERT_TRUE(meals.add({day, 0}, food("Toast", "1", "12", "2", "70"), u".25").ok());
    ASSERT_TRUE(meals.add({day, 0}, food("Egg", "5", "0", "6", "75"), u"2").ok());
    ASSERT_TRUE(meals.add({day.addDays(-1), 5}, food("Tea", "0", "0", "0", "2"), u"1").ok());
    // Dated the day after the range, so it must not appear in the export.
    ASSERT_TRUE(meals.add({day.addDays(1), 2}, food("Outside", "0", "0", "0", "2"), u"1").ok());
    // An empty meal file has no entries; the export removes it, as checked below.
    storetest::writeBytes(path("03062026Lunch"), {}); // empty: deleted, no rows

    // Both ends of the range are included: the day before and the day itself, but not the day
    // after.
    const store::MealsCsv csv = store::mealsCsv(dir.path(), day.addDays(-1), day);
    EXPECT_TRUE(csv.unread.empty());
    EXPECT_EQ(csv.entries, 4);
    // Rows are sorted by date, then slot order, then position within the meal, so Toast (position
    // 0) comes before Egg, and Dinner follows Breakfast. Servings are plain decimals, as in 0.25.
    EXPECT_EQ(csv.text, "date,slot,position,servings,name,serving,fat,carb,prot,cal\r\n"
                        "2026-03-05,Snack3,0,1,Tea,,0,0,0,2\r\n"
                        "2026-03-06,Breakfast,0,0.25,Toast,,1,12,2,70\r\n"
                        "2026-03-06,Breakfast,1,2,Egg,,5,0,6,75\r\n"
                        "2026-03-06,Dinner,0,1.5,\"Soup, \"\"hot\"\"\",,2.5,10,3,80\r\n");
    EXPECT_FALSE(QFileInfo::exists(path("03062026Lunch")));

    // To before From: the header alone.
    EXPECT_EQ(store::mealsCsv(dir.path(), day, day.addDays(-1)).entries, 0);
}

TEST_F(CsvFilesTest, AMealFileThatCannotBeReadIsNamed)
{
    // A folder cannot be read as a meal file, so the export lists it under unread by its name.
    ASSERT_TRUE(QDir(dir.path()).mkdir("03062026Lunch")); // a folder where a meal file belongs
    const store::MealsCsv csv = store::mealsCsv(dir.path(), QDate(2026, 3, 6), QDate(2026, 3, 6));
    ASSERT_EQ(csv.unread.size(), 1u);
    EXPECT_EQ(csv.unread[0].mealfile, "03062026Lunch");
}

TEST_F(CsvFilesTest, AppendFoodsAddsAllAfterWhatIsOnDiskAndListsThem)
{
    writeFoods({food("Milk")});
    ASSERT_TRUE(db.open(path("reze.dat")).ok());
    // Another program appends meanwhile: the import goes after its food.
    store::FoodDatabase other;
    ASSERT_TRUE(other.open(path("reze.dat")).ok());
    // db was opened before this append, so it has not seen Bread yet.
    ASSERT_TRUE(other.appendFood(food("Bread")).ok());

    // The append goes after what is on disk when it writes, so Bread is kept and the new foods
    // become records 3 and 4.
    ASSERT_TRUE(db.appendFoods({food("Zucchini"), food("Apple")}).ok());
    EXPECT_EQ(storetest::readBytes(path("reze.dat")),
              stored(food("Milk")) + stored(food("Bread")) + stored(food("Zucchini")) + stored(food("Apple")));
    EXPECT_EQ(db.foodcount(), 4);
    // makelist with no filters lists record numbers in name order: Apple 4, Bread 2, Milk 1,
    // Zucchini 3.
    EXPECT_EQ(db.makelist({}, {}), (std::vector<int>{4, 2, 1, 3}));
    // An empty list succeeds and adds nothing.
    EXPECT_TRUE(db.appendFoods({}).ok());
    EXPECT_EQ(db.foodcount(), 4);
}

TEST_F(CsvFilesTest, AppendFoodsWritesNothingWhenTheNewFileCannotBeWritten)
{
    // The file may be written in place but no file may be made beside it.
    Unprivileged::openUp(dir.path());
    writeFoods({food("Milk")});
    ::chmod(QFile::encodeName(path("reze.dat")).constData(), 0666);
    // The file stays writable, but a 0555 folder lets no new entry be made beside it, and the
    // append needs one.
    Unprivileged::openUp(dir.path(), 0555);
    const QByteArray before = storetest::readBytes(path("reze.dat"));
    {
        Unprivileged nobody;
        // The open and the failing append both run inside this block, under the Unprivileged
        // object.
        ASSERT_TRUE(db.open(path("reze.dat")).ok());
        const store::Status appended = db.appendFoods({food("A"), food("B")});
        EXPECT_FALSE(appended.ok());
        EXPECT_FALSE(appended.message().isEmpty());
    }
    // Gives the owner write access to the folder again, so its entries can be removed when the
    // temporary folder is cleaned up.
    Unprivileged::openUp(dir.path(), 0700);
    EXPECT_EQ(storetest::readBytes(path("reze.dat")), before);
    // After the failure db still counts only Milk, matching the unchanged file.
    EXPECT_EQ(db.foodcount(), 1);
    // No new file is left in the folder after the failed append.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"reze.dat"});
}

} // namespace
