// The data tool through its real binary, on temporary directories.

#include "testfiles.h"
#include "tooltest.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

using storetest::runTool;

// Each test gets its own temporary directory, and every run reaches it through -C, so the tool's
// files for one test live only there and are removed when the fixture is destroyed.
class DataTool : public testing::Test {
protected:
    // Prepends "-C dir", so callers pass only the command and its operands.
    storetest::ToolRun run(QStringList args) { return runTool(QStringList{"-C", dir.path()} + args); }

    // A command counts as done only if it exits 0 and writes nothing to standard error, so a
    // success that also prints a warning still fails. A failed ASSERT here leaves only this
    // helper; the calling test goes on.
    void ok(const QStringList& args)
    {
        const storetest::ToolRun r = run(args);
        ASSERT_EQ(r.status, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        ASSERT_TRUE(r.err.isEmpty());
    }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // Splits standard output on newlines and drops the one empty piece after a final newline:
    // "a\nb\n" gives {"a", "b"}, and empty output gives an empty list, because splitting "" yields
    // {""}.
    QStringList outLines(const QStringList& args)
    {
        const storetest::ToolRun r = run(args);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        QStringList lines = r.out.split('\n');
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }

    // How a food shows in a listing: the name padded to 65, a space, and the serving padded to 35.
    // leftJustified pads but does not cut, so the 65-character cut of longer names is checked on
    // its own.
    static QString entry(const QString& name, const QString& serving)
    {
        return name.leftJustified(65) + ' ' + serving.leftJustified(35);
    }

    // Every file of the directory with its bytes, to check that nothing changed.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        // Hidden files are included, so a stray dotfile the tool left behind also counts as a
        // change.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            files[name] = storetest::readBytes(path(name));
        return files;
    }

    QTemporaryDir dir;
};

TEST_F(DataTool, TheDinnerOfSixthMarch)
{
    // add-food takes the name, then fat, carb, prot and cal, then the serving. The listed totals
    // below confirm this order: 5, 20, 3 and 120 times 2 servings give Fat 10, Carb 40, Prot 6 and
    // Cal 240.
    ok({"add-food", "Bread", "5", "20", "3", "120", "1 slice"});
    ok({"add", "03062026", "dinner", "1", "2"});
    // One entry makes a 208-byte file. The file is named by the date digits and the slot in its
    // capitalised form, although the command gave "dinner". Its first 20 bytes are the slot padded
    // to 10, then the date as 03/06/26.
    EXPECT_EQ(QFileInfo(path("03062026Dinner")).size(), 208);
    EXPECT_EQ(storetest::readBytes(path("03062026Dinner")).mid(0, 20), "Dinner    03/06/26  ");
    // Fat Cal is fat times 9 (10 × 9 = 90), and Fat % is that over the calories (90 / 240 =
    // 37.50%). The slot matches whatever its case.
    EXPECT_EQ(outLines({"meal", "03062026", "DINNER"}),
              QStringList({" 2 " + QString("Bread").leftJustified(65), "Fat: 10.", "Carb: 40.", "Prot: 6.", "Cal: 240.",
                           "Fat Cal: 90.00", "Fat %: 37.50%", "LED1 on", "LED2 off"}));
}

TEST_F(DataTool, ServingsTextsReadBackAsGiven)
{
    ok({"add-food", "Rice", "1", "30", "2", "100", "1 cup"});
    for (const char* answer : {"1.5", "100", ".25", "0.5"})
        ok({"add", "03062026", "Lunch", "1", answer});
    // Each add appends one 208-byte record, and the servings text takes 3 bytes at offset 105 of
    // each. "0.5" comes back as " .5", with its leading zero dropped and right-aligned, while
    // "1.5", "100" and ".25" are kept as typed.
    const QByteArray bytes = storetest::readBytes(path("03062026Lunch"));
    ASSERT_EQ(bytes.size(), 4 * 208);
    EXPECT_EQ(bytes.mid(105, 3) + bytes.mid(208 + 105, 3) + bytes.mid(416 + 105, 3) + bytes.mid(624 + 105, 3),
              "1.5100.25 .5");
    // Carb is 30 × (1.5 + 100 + .25 + .5) = 30 × 102.25 = 3067.5. It is the sixth line, after the
    // four entries and the Fat line.
    EXPECT_EQ(outLines({"meal", "03062026", "lunch"}).mid(5, 1), QStringList({"Carb: 3067.5"}));
}

TEST_F(DataTool, ListsAsTheMainWindowWithBothSearches)
{
    for (const char* name : {"Muffin, blueberry", "Blueberries", "BLUEFISH", "Hamburger", "Cheese, cheddar", "Chicken"})
        ok({"add-food", name, "1", "1", "1", "1", "1 oz"});
    // The prefix " blu " is trimmed and matched without case against the start of the name, so
    // "Muffin, blueberry" is left out. Each line is the 1-based record number, a tab, then the
    // padded entry.
    EXPECT_EQ(outLines({"foods", "--prefix", " blu "}),
              QStringList({"2\t" + entry("Blueberries", "1 oz"), "3\t" + entry("BLUEFISH", "1 oz")}));
    EXPECT_EQ(outLines({"foods", "--contains", "urge"}), QStringList({"4\t" + entry("Hamburger", "1 oz")}));
    // Both filters must hold together: "ch" alone also matches Chicken, but only the cheese
    // contains "cheese".
    EXPECT_EQ(outLines({"foods", "--prefix", "ch", "--contains", "cheese"}),
              QStringList({"5\t" + entry("Cheese, cheddar", "1 oz")}));
    // With no filter, all six foods are listed.
    EXPECT_EQ(outLines({"foods"}).size(), 6);
}

TEST_F(DataTool, ContainsFindsTheWordsInAnyOrder)
{
    for (const char* name : {"Cheese, cheddar", "Muffin, blueberry", "Blueberries", "Caf\u00e9 au lait"})
        ok({"add-food", QString::fromUtf8(name), "1", "1", "1", "1", "1 oz"});
    const struct {
        const char* typed;
        QStringList records;
    } cases[] = {
        {"cheese cheddar", {"1"}}, {"CHEDDAR  cheese", {"1"}}, {"blue berry", {"2"}}, {"blue berri", {"3"}},
        {"blue", {"3", "2"}},      {"LAIT caf\u00c9", {"4"}},  {"cheese blue", {}},
    };
    for (const auto& c : cases) {
        QStringList records;
        // Keeps only the record number before the tab.
        for (const QString& line : outLines({"foods", "--contains", QString::fromUtf8(c.typed)}))
            records << line.section('\t', 0, 0);
        EXPECT_EQ(records, c.records) << c.typed;
    }
}

TEST_F(DataTool, DeletionsMoveLaterFoodsUp)
{
    for (const char* name : {"A", "B", "C"})
        ok({"add-food", name, "1", "1", "1", "1", "x"});
    // Three 120-byte records make 360 bytes. Deleting record 2 leaves 240, and C moves up to
    // become record 2, so the next "delete-food 2" removes C.
    ok({"delete-food", "2"});
    EXPECT_EQ(QFileInfo(path("reze.dat")).size(), 240);
    EXPECT_EQ(outLines({"foods"}), QStringList({"1\t" + entry("A", "x"), "2\t" + entry("C", "x")}));
    ok({"delete-food", "2"});
    ok({"delete-food", "1"});
    EXPECT_EQ(QFileInfo(path("reze.dat")).size(), 0);
    EXPECT_TRUE(outLines({"foods"}).isEmpty());
}

TEST_F(DataTool, PartialRecordsAreNotListedAndNotTouched)
{
    // Two whole food records followed by 50 stray bytes that do not make a record.
    const QByteArray bytes =
        storetest::bytesOf(storetest::food("A")) + storetest::bytesOf(storetest::food("B")) + QByteArray(50, 'x');
    storetest::writeBytes(path("reze.dat"), bytes);
    // Only whole records are listed, and reading leaves the file byte for byte as it was.
    EXPECT_EQ(outLines({"foods"}).size(), 2);
    EXPECT_EQ(storetest::readBytes(path("reze.dat")), bytes);

    QByteArray meal = storetest::readBytes(path("reze.dat")).left(0);
    ok({"add", "03062026", "Dinner", "1", "1"});
    ok({"add", "03062026", "Dinner", "2", "1"});
    // 84 stray bytes after two 208-byte entries: the listing still shows the 2 entries, six total
    // lines and two LED lines, and reading the meal does not touch the file.
    meal = storetest::readBytes(path("03062026Dinner")) + QByteArray(84, 'y');
    storetest::writeBytes(path("03062026Dinner"), meal);
    EXPECT_EQ(outLines({"meal", "03062026", "Dinner"}).size(), 2 + 6 + 2);
    EXPECT_EQ(storetest::readBytes(path("03062026Dinner")), meal);
}

TEST_F(DataTool, NamesAreCutTo65)
{
    const QString name = QString("N").repeated(70);
    ok({"add-food", name, "1", "1", "1", "1", "1 serving"});
    // A 70-character name is stored cut to its first 65 characters, both in the foods list and in
    // the meal listing.
    EXPECT_EQ(outLines({"foods"}), QStringList({"1\t" + name.left(65) + " " + QString("1 serving").leftJustified(35)}));
    ok({"add", "03062026", "Dinner", "1", "1"});
    EXPECT_EQ(outLines({"meal", "03062026", "Dinner"}).first(), " 1 " + name.left(65));
}

TEST_F(DataTool, AnEmptyMealShowsNoFoodsAndLeavesNoFile)
{
    // A slot with no file prints the placeholder and the labels without numbers, with both LEDs
    // off. Since the directory stays empty, listing creates neither the meal file nor the foods
    // file.
    EXPECT_EQ(outLines({"meal", "12312025", "Snack3"}),
              QStringList({"(No foods found)", "Fat: ", "Carb:", "Prot: ", "Cal: ", "Fat Cal: ", "Fat %:", "LED1 off",
                           "LED2 off"}));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    ok({"add-food", "Tea", "0", "0", "0", "0", "1 cup"});
    ok({"add", "03062026", "Snack1", "1", "1"});
    // The slot matches despite its case and trailing spaces. Positions count from 0, so 0 removes
    // the only entry.
    ok({"remove", "03062026", "snack1   ", "0"});
    // This holds whether the file is empty or gone, since QFileInfo reports size 0 for a missing
    // file.
    EXPECT_EQ(QFileInfo(path("03062026Snack1")).size(), 0);
    EXPECT_EQ(outLines({"meal", "03062026", "Snack1"}).first(), "(No foods found)");
    // After the listing, no file remains for the emptied slot.
    EXPECT_FALSE(QFile::exists(path("03062026Snack1")));
}

TEST_F(DataTool, RemoveKeepsTheOthersInOrder)
{
    for (const char* name : {"One", "Two", "Three"}) {
        ok({"add-food", name, "1", "1", "1", "1", "x"});
    }
    for (const char* record : {"1", "2", "3"})
        ok({"add", "03062026", "Breakfast", record, "1"});
    const QByteArray before = storetest::readBytes(path("03062026Breakfast"));
    ok({"remove", "03062026", "BREAKFAST", "1"});
    // Position 1 is the middle entry, so the file keeps bytes 0 to 207 and everything from 416 on,
    // in the same order.
    EXPECT_EQ(storetest::readBytes(path("03062026Breakfast")), before.mid(0, 208) + before.mid(416));
}

TEST_F(DataTool, CaloriesZeroShowsNoPercentage)
{
    ok({"add-food", "Oil spray", "2", "0", "0", "0", "1 spray"});
    ok({"add", "03062026", "Dinner", "1", "1"});
    const QStringList lines = outLines({"meal", "03062026", "Dinner"});
    // With cal 0, Fat Cal is still 2 × 9 = 18.00, but Fat % is left blank rather than divided by
    // zero. mid(5) skips the entry and the first four totals.
    EXPECT_EQ(lines.mid(5), QStringList({"Fat Cal: 18.00", "Fat %:", "LED1 off", "LED2 off"}));
}

// what names the case in failure messages.
struct BadInput {
    const char* what;
    QStringList args;
};

TEST_F(DataTool, BadInputIsRefusedWithOneLineAndNothingWritten)
{
    // One food and one Dinner entry, so record 1 and position 0 exist while record 2 and position
    // 1 are past the end. 03072026 has no meal file.
    ok({"add-food", "Bread", "5", "20", "3", "120", "1 slice"});
    ok({"add", "03062026", "Dinner", "1", "1"});
    const std::vector<BadInput> cases = {
        {"unknown slot", {"add", "03062026", "Tea", "1", "1"}},
        {"date that does not exist", {"add", "02302026", "Dinner", "1", "1"}},
        {"date not in digits", {"meal", "3/6/2026", "Dinner"}},
        {"record 0", {"add", "03062026", "Dinner", "0", "1"}},
        {"record past the end", {"add", "03062026", "Dinner", "2", "1"}},
        {"servings not a number", {"add", "03062026", "Dinner", "1", "two"}},
        {"servings that do not fit", {"add", "03062026", "Dinner", "1", "12.5"}},
        {"servings 1000", {"add", "03062026", "Dinner", "1", "1000"}},
        {"servings 0", {"add", "03062026", "Dinner", "1", "0"}},
        {"servings below 0", {"add", "03062026", "Dinner", "1", "-1"}},
        {"position past the end", {"remove", "03062026", "Dinner", "1"}},
        {"position not a number", {"remove", "03062026", "Dinner", "x"}},
        {"remove from a meal without file", {"remove", "03072026", "Dinner", "0"}},
        {"delete a food that is not there", {"delete-food", "2"}},
        {"unknown command", {"eat"}},
        {"missing arguments", {"add", "03062026"}},
        {"unknown option", {"foods", "--suffix", "x"}},
        {"missing usda files", {"build-reference", "nowhere", "out.dlm"}},
        {"food without a name", {"add-food", "", "1", "1", "1", "1", "1 oz"}},
        {"food without a serving", {"add-food", "Jam", "1", "1", "1", "1", ""}},
        {"edit a food that is not there", {"edit-food", "2", "Jam", "1", "1", "1", "1", "1 oz"}},
        {"edit to an empty name", {"edit-food", "1", "", "1", "1", "1", "1", "1 oz"}},
        {"edit to an empty serving", {"edit-food", "1", "Jam", "1", "1", "1", "1", ""}},
        {"save a meal without file", {"save-as-food", "03072026", "Dinner", "Plate", "1"}},
        {"save a meal without a name", {"save-as-food", "03062026", "Dinner", "", "1"}},
        {"save a meal for 0 servings", {"save-as-food", "03062026", "Dinner", "Plate", "0"}},
        {"save a meal for -1 servings", {"save-as-food", "03062026", "Dinner", "Plate", "-1"}},
        {"save a meal for no servings", {"save-as-food", "03062026", "Dinner", "Plate", ""}},
        {"save a meal for abc servings", {"save-as-food", "03062026", "Dinner", "Plate", "abc"}},
    };
    // Taken once; every refused command is compared to this same state.
    const auto before = snapshot();
    for (const BadInput& c : cases) {
        const storetest::ToolRun r = run(c.args);
        // Each refusal exits 2 and prints nothing to standard output. It writes exactly one
        // newline-ended line to standard error, starting with the tool's name prefix, and leaves
        // every file byte-identical.
        EXPECT_EQ(r.status, 2) << c.what;
        EXPECT_TRUE(r.out.isEmpty()) << c.what;
        EXPECT_EQ(r.err.count('\n'), 1) << c.what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith("brevalon-data: ")) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
    }
}

TEST_F(DataTool, EditFoodWritesOverOneRecordAsTheEditorSaves)
{
    for (const char* name : {"A", "B", "C"})
        ok({"add-food", name, "1", "1", "1", "1", "x"});
    // Record 2 takes bytes 120 to 239, and only that range may differ afterwards.
    const QByteArray before = storetest::readBytes(path("reze.dat"));
    ok({"edit-food", "2", " Rye bread ", "10.25", "1234567", "x", "", QString(40, 's')});
    const QByteArray after = storetest::readBytes(path("reze.dat"));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.left(120), before.left(120));
    EXPECT_EQ(after.mid(240), before.mid(240));
    // The name keeps its spaces and is padded to 65. Each nutrient fills 5 bytes: "10.25" fits,
    // "1234567" is cut to "12345", "x" is padded and "" becomes blanks. The 40-character serving
    // is cut to 35.
    EXPECT_EQ(after.mid(120, 120),
              QByteArray(" Rye bread ").leftJustified(65, ' ') + "10.2512345x         " + QByteArray(35, 's'));
}

// Unlike the editor's Save, the tool stores nutrient texts as given.
TEST_F(DataTool, AddFoodStoresNutrientTextsThatAreNotNumbersAsGiven)
{
    ok({"add-food", "Jam", "abc", "12,5", "", "x", "1 tbsp"});
    // The four 5-byte nutrient fields start at byte 65, right after the name. "abc", "12,5", an
    // empty field and "x" are each padded to 5, making 20 bytes.
    EXPECT_EQ(storetest::readBytes(path("reze.dat")).mid(65, 20), QByteArray("abc  12,5      x    "));
}

TEST_F(DataTool, SaveAsFoodAppendsTheMealDividedByItsServings)
{
    ok({"add-food", "Jam", "10", "20", "0", "100", "1 tbsp"});
    ok({"add-food", "Toast", "5", "13", "3", "75", "1 slice"});
    ok({"add", "03062026", "Breakfast", "1", "2"});
    ok({"add", "03062026", "Breakfast", "2", "1"});
    // Jam at 2 servings gives 20, 40, 0, 200 and Toast at 1 gives 5, 13, 3, 75. The slot matches
    // in lower case, and one confirmation line is printed. The new food is appended as record 3 at
    // byte 240 with serving "1 serving". Values are cut, not rounded: 17.666… becomes " 17.6".
    EXPECT_EQ(outLines({"save-as-food", "03062026", "breakfast", "My breakfast", "3"}),
              QStringList{"My breakfast entered in foods database."});
    // Totals 25, 53, 3, 275 over 3, cut to 5 characters.
    EXPECT_EQ(
        storetest::readBytes(path("reze.dat")).mid(240),
        storetest::bytesOf(store::makeFoodRecord(u"My breakfast", u" 8.33", u" 17.6", u" 1", u" 91.6", u"1 serving")));
}

// A value per serving is written in plain decimal form before it is cut; a
// whole-number part the field cannot hold is refused.
TEST_F(DataTool, SaveAsFoodWritesTinyValuesAsZeroAndRefusesHugeOnes)
{
    ok({"add-food", "Oil", "1", "0", "0", "9", "1 tsp"});
    ok({"add", "03062026", "Dinner", "1", "1"});
    // Over 100000 servings, fat is 0.00001 and cal 0.00009. In plain decimal form, cut to 5
    // characters, both become " .000". Zero values are written as " 0".
    ok({"save-as-food", "03062026", "Dinner", "Drop", "100000"});
    EXPECT_EQ(storetest::readBytes(path("reze.dat")).mid(120),
              storetest::bytesOf(store::makeFoodRecord(u"Drop", u" .000", u" 0", u" 0", u" .000", u"1 serving")));

    const QMap<QString, QByteArray> before = snapshot();
    // At .0001 servings, fat becomes 1 / .0001 = 10000. The error names that whole part, and no
    // file changes.
    const storetest::ToolRun r = run({"save-as-food", "03062026", "Dinner", "Flood", ".0001"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains("(10000)")) << r.err.toStdString();
    EXPECT_EQ(snapshot(), before);
}

TEST(DataToolFiles, MissingFilesAndDirectoriesAreRefused)
{
    QTemporaryDir empty;
    // With no foods file, reading the foods, adding to a meal and deleting a food each fail with
    // one line, as does -C naming a missing directory.
    for (const QStringList& args :
         {QStringList{"-C", empty.path(), "foods"},
          QStringList{"-C", empty.path(), "add", "03062026", "Dinner", "1", "1"},
          QStringList{"-C", empty.path(), "delete-food", "1"}, QStringList{"-C", empty.path() + "/none", "foods"}}) {
        const storetest::ToolRun r = runTool(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.err.count('\n'), 1);
    }
    // None of the failed commands created a file.
    EXPECT_TRUE(QDir(empty.path()).isEmpty());

    // Files that cannot be read as record files.
    QDir(empty.path()).mkdir("reze.dat");
    QDir(empty.path()).mkdir("03062026Dinner");
    for (const QStringList& args :
         {QStringList{"-C", empty.path(), "foods"}, QStringList{"-C", empty.path(), "meal", "03062026", "Dinner"},
          QStringList{"-C", empty.path(), "remove", "03062026", "Dinner", "0"}}) {
        const storetest::ToolRun r = runTool(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
}

TEST(DataToolFiles, HelpExplainsEveryCommand)
{
    // The help exits 0 and mentions -C, every command and both search options.
    const storetest::ToolRun r = runTool({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* word : {"-C DIR", "foods", "--prefix", "--contains", "meal", "add", "remove", "add-food",
                             "edit-food", "delete-food", "save-as-food", "build-reference"})
        EXPECT_TRUE(r.out.contains(word)) << word;
}

TEST(DataToolFiles, BuildsTheReferenceFile)
{
    QTemporaryDir dir;
    const QString out = QDir(dir.path()).filePath("bvuninst.dlm");
    // Reads the directory given by the USDA_DIR macro and writes records of 120 bytes each.
    const storetest::ToolRun r = runTool({"build-reference", QStringLiteral(USDA_DIR), out});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(QFileInfo(out).size(), 8463 * 120);
    const QByteArray first = storetest::readBytes(out).left(120);
    EXPECT_EQ(first.left(14), "Butter, salted");
    // The first record's name starts at byte 0 and its serving text at byte 85.
    EXPECT_EQ(first.mid(85).trimmed(), "1 pat (1\" sq, 1/3\" high) (5 g)");

    // With -C, a relative OUT lies in DIR.
    QTemporaryDir other;
    // A relative OUT with -C is placed in DIR, and its bytes match the output written to the
    // absolute path.
    const storetest::ToolRun relative =
        runTool({"-C", other.path(), "build-reference", QStringLiteral(USDA_DIR), "ref.dlm"});
    ASSERT_EQ(relative.status, 0) << relative.err.toStdString();
    EXPECT_EQ(storetest::readBytes(QDir(other.path()).filePath("ref.dlm")), storetest::readBytes(out));
}

} // namespace

namespace {

// A database the user may not write: the commands that read work, and every
// change is refused with the reason. As root, the tool runs as "nobody"
// (setpriv), since permission bits do not stop root; it runs from a copy in a
// folder "nobody" may enter, as the build tree may sit in a private folder.
TEST(DataToolFiles, AReadOnlyDatabaseIsListedAndNotChanged)
{
    QTemporaryDir dir;
    Unprivileged::openUp(dir.path());
    const QString foods = QDir(dir.path()).filePath("reze.dat");
    storetest::writeBytes(foods, storetest::bytesOf(storetest::food("A")) + storetest::bytesOf(storetest::food("B")));
    ::chmod(QFile::encodeName(foods).constData(), 0444);
    const QByteArray before = storetest::readBytes(foods);

    QTemporaryDir programs;
    // The copy is made only when running as root; otherwise the built binary runs directly.
    const QString tool = ::geteuid() == 0 ? Unprivileged::copyRunnable(BREVALON_DATA_TOOL, programs.path()) : QString();
    // As a normal user this is the plain run. As root it goes through setpriv with user and group
    // 65534 and no supplementary groups, and fills the same result fields runTool does.
    const auto runAsUser = [&](const QStringList& args) {
        if (::geteuid() != 0)
            return runTool(QStringList{"-C", dir.path()} + args);
        QProcess process;
        process.start("setpriv", QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "env",
                                             Unprivileged::libraryPath(programs.path()), tool, "-C", dir.path()} +
                                     args);
        process.waitForFinished(60000);
        storetest::ToolRun run;
        // -1 when the process did not exit normally, as in runTool.
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    };
    const storetest::ToolRun listed = runAsUser({"foods"});
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    // One line per record, for the two records written above.
    EXPECT_EQ(listed.out.count('\n'), 2);
    for (const QStringList& change :
         {QStringList{"add-food", "C", "1", "1", "1", "1", "x"}, QStringList{"delete-food", "1"},
          QStringList{"edit-food", "1", "Z", "1", "1", "1", "1", "x"}}) {
        const storetest::ToolRun r = runAsUser(change);
        EXPECT_EQ(r.status, 2) << change.join(' ').toStdString();
        // Each change exits 2 and names the foods file in its error.
        EXPECT_TRUE(r.err.contains("reze.dat")) << r.err.toStdString();
    }
    // The refused changes leave the file's bytes as they were.
    EXPECT_EQ(storetest::readBytes(foods), before);
}

} // namespace
