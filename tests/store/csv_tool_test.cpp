// brevalon-data export-foods, export-meals and import-csv through the real
// binary: what they print, what they store, and that a refusal writes
// nothing.
#include "testfiles.h"
#include "tooltest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

// Each test gets its own empty temporary folder, so reze.dat and any tables a test writes start
// out absent.
class CsvTool : public testing::Test {
protected:
    storetest::ToolRun run(const QStringList& args, const QString& in = {})
    {
        // Every call passes a folder after -C. An empty `in` means the fixture's folder, so only a
        // non-empty path can point a call at a second folder.
        return storetest::runTool(QStringList{"-C", in.isEmpty() ? dir.path() : in} + args);
    }
    // Expects exit status 0 and reports the arguments and stderr if it is not. It still returns
    // stdout after a failure, so the test goes on and can report its later checks too.
    QString ok(const QStringList& args, const QString& in = {})
    {
        const storetest::ToolRun r = run(args, in);
        EXPECT_EQ(r.status, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        return r.out;
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // Tables are written as raw bytes, so a test controls line endings and leading bytes exactly.
    void writeTable(const QString& name, const QByteArray& bytes) const { storetest::writeBytes(path(name), bytes); }

    QTemporaryDir dir;
};

TEST_F(CsvTool, ExportedFoodsImportIntoAnEmptyFolderAsTheyWere)
{
    // add-food takes name, fat, carb, prot, cal, serving in that order. The export below puts
    // serving right after name, so a column mix-up in either command shows here.
    ok({"add-food", "Apple, \"Gala\"", "0.3", "25", ".5", "95", "1 medium"});
    ok({"add-food", "Crème fraîche", "12", "1.5", "1", "120", "2 tbsp"});
    ok({"add-food", "Water", "", "", "", "", "1 cup"});
    const QString exported = ok({"export-foods"});
    // Trace of the quoting: the name Apple, "Gala" has a comma and quotes, so it is wrapped in
    // quotes and each inner quote is doubled. ".5" is written as 0.5, and Water's blank numbers
    // come out as 0. Rows end in CRLF.
    EXPECT_EQ(exported, "record,name,serving,fat,carb,prot,cal\r\n"
                        "1,\"Apple, \"\"Gala\"\"\",1 medium,0.3,25,0.5,95\r\n"
                        "2,Crème fraîche,2 tbsp,12,1.5,1,120\r\n"
                        "3,Water,1 cup,0,0,0,0\r\n");
    writeTable("foods.csv", exported.toUtf8());

    // A second, empty folder receives the import, while the table stays in the fixture folder.
    QTemporaryDir empty;
    EXPECT_EQ(ok({"import-csv", path("foods.csv")}, empty.path()), "3 foods imported.\n");
    EXPECT_EQ(ok({"export-foods"}, empty.path()), exported);
    // The plain listing must also match between the two folders, not just the CSV.
    EXPECT_EQ(ok({"foods"}, empty.path()), ok({"foods"}));
}

TEST_F(CsvTool, DryRunChecksEverythingAndWritesNothing)
{
    writeTable("t.csv", "\xEF\xBB\xBFNAME;x,Serving,fat,carb,prot,cal,name;x\r\nA,cup,1,2,3,4,\r\nB,cup,,,,,\r\n");
    // "NAME;x" is no column of ours: the header lacks name.
    EXPECT_EQ(run({"import-csv", "t.csv", "--dry-run"}).status, 2);
    // This header matches where the first did not. NAME and Serving match whatever their case, and
    // the unknown x column is carried along. Row B's blank numbers are accepted.
    writeTable("t.csv", "\xEF\xBB\xBFNAME,x,Serving,fat,carb,prot,cal\r\nA,,cup,1,2,3,4\r\nB,,cup,,,,\r\n");
    EXPECT_EQ(ok({"import-csv", "t.csv", "--dry-run"}), "2 foods would be imported.\n");
    // A dry run leaves only the table in the folder; reze.dat is not even created.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"t.csv"});
    // --dry-run is accepted before the file name as well as after it.
    EXPECT_EQ(ok({"import-csv", "--dry-run", "t.csv"}), "2 foods would be imported.\n");
    EXPECT_EQ(ok({"import-csv", "t.csv"}), "2 foods imported.\n");
    // 240 bytes is two 120-byte records, one for each imported row.
    EXPECT_EQ(QFileInfo(path("reze.dat")).size(), 240);
}

TEST_F(CsvTool, ARefusedImportNamesTheBadLinesAndWritesNothing)
{
    ok({"add-food", "Kept", "1", "1", "1", "1", "cup"});
    const QByteArray before = storetest::readBytes(path("reze.dat"));
    QByteArray table = "name,serving,fat,carb,prot,cal\n";
    for (int i = 0; i < 25; ++i)
        table += "Good,cup,1,1,1,1\nBad,cup,3g,1,1,1\n";
    writeTable("bad.csv", table);

    const storetest::ToolRun r = run({"import-csv", "bad.csv"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.isEmpty());
    const QStringList lines = r.err.trimmed().split('\n');
    // The expected count is one heading, twenty listed lines and one tail. Only twenty of the 25
    // bad lines are named.
    ASSERT_EQ(lines.size(), 1 + 20 + 1) << r.err.toStdString();
    EXPECT_EQ(lines[0], "brevalon-data: bad.csv cannot be imported; nothing was written:");
    EXPECT_EQ(lines[1], "  line 3: fat \"3g\" is not a number (such as 12, 12.5 or .5)");
    // The twentieth bad line is 3 + 2 × 19 = 41.
    EXPECT_TRUE(lines[20].startsWith("  line 41: ")) << lines[20].toStdString();
    EXPECT_EQ(lines[21], "  and 5 more lines with problems");
    // The food written before the import is still the only content, byte for byte.
    EXPECT_EQ(storetest::readBytes(path("reze.dat")), before);
}

TEST_F(CsvTool, RefusalsWriteNothing)
{
    // This table lacks the cal column, which the header check must name.
    writeTable("nohead.csv", "name,serving,fat,carb,prot\nA,cup,1,1,1\n");
    const struct {
        QStringList args;
        const char* err;
    } cases[] = {
        {{"import-csv"}, "usage: brevalon-data import-csv FILE [--dry-run]"},
        {{"import-csv", "a.csv", "b.csv"}, "usage: brevalon-data import-csv FILE [--dry-run]"},
        {{"import-csv", "nohead.csv", "--force"}, "usage: brevalon-data import-csv FILE [--dry-run]"},
        {{"import-csv", "missing.csv"}, "Cannot open missing.csv"},
        {{"import-csv", "nohead.csv"}, "line 1: the header has no column cal"},
        {{"export-foods"}, "reze.dat is missing or not a file"},
        {{"export-foods", "extra"}, "usage: brevalon-data export-foods"},
        {{"export-meals", "03012026"}, "usage: brevalon-data export-meals FROM TO"},
        {{"export-meals", "02302026", "03012026"}, "\"02302026\" is not a date written MMDDYYYY that exists"},
    };
    // Every refusal must exit with status 2 and put nothing on stdout. The test checks only that
    // its message is contained in stderr, so a program-name prefix does not matter.
    for (const auto& c : cases) {
        const storetest::ToolRun r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
    }
    // No case may create a file, including reze.dat from the export-foods case.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"nohead.csv"});
}

TEST_F(CsvTool, ExportsMealEntriesOfTheRangeInDateSlotAndPositionOrder)
{
    ok({"add-food", "Egg", "5", "0", "6", "75", "1 large"});
    ok({"add-food", "Toast, buttered", "4.5", "12", "2", "100", "1 slice"});
    // Dinner is added before Breakfast on the same day, yet the export must list Breakfast first.
    // Within a slot, positions follow the order of adding.
    ok({"add", "03062026", "Dinner", "1", "1"});
    ok({"add", "03062026", "Breakfast", "2", ".5"});
    ok({"add", "03062026", "Breakfast", "1", "2"});
    ok({"add", "03072026", "Snack1", "1", "1"});
    // This entry's date is after TO and must not appear.
    ok({"add", "03082026", "Lunch", "1", "1"}); // after the range

    // Meal rows leave the serving column empty, and servings of .5 are written as 0.5.
    EXPECT_EQ(ok({"export-meals", "03062026", "03072026"}),
              "date,slot,position,servings,name,serving,fat,carb,prot,cal\r\n"
              "2026-03-06,Breakfast,0,0.5,\"Toast, buttered\",,4.5,12,2,100\r\n"
              "2026-03-06,Breakfast,1,2,Egg,,5,0,6,75\r\n"
              "2026-03-06,Dinner,0,1,Egg,,5,0,6,75\r\n"
              "2026-03-07,Snack1,0,1,Egg,,5,0,6,75\r\n");
    // FROM after TO is not an error: the header alone comes back with status 0.
    EXPECT_EQ(ok({"export-meals", "03072026", "03062026"}),
              "date,slot,position,servings,name,serving,fat,carb,prot,cal\r\n");
}

TEST_F(CsvTool, AMealFileThatCannotBeReadStopsTheExport)
{
    // A folder with a meal file's name cannot be read as a file. Status 1, not the usage status 2,
    // marks this failure, and no partial CSV reaches stdout.
    ASSERT_TRUE(QDir(dir.path()).mkdir("03062026Lunch"));
    const storetest::ToolRun r = run({"export-meals", "03062026", "03062026"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("03062026Lunch")) << r.err.toStdString();
}

TEST_F(CsvTool, HelpExplainsTheThreeCommands)
{
    const QString help = ok({"--help"});
    // The help text must hold each command's usage form exactly as written here.
    for (const char* command : {"export-foods", "export-meals FROM TO", "import-csv FILE [--dry-run]"})
        EXPECT_TRUE(help.contains(command)) << command;
}

} // namespace
