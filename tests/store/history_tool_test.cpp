// brevalon-data history through the real binary: the report's lines, the CSV
// rows and the printed page written as PDF, read back with pdftotext.
#include "pdftext.h"
#include "testfiles.h"
#include "tooltest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

using storetest::mealRecord;

// Each test gets a fresh temporary directory holding the same two meals of 6 December 2026, so
// every expected report below starts from these two files.
class HistoryTool : public testing::Test {
protected:
    void SetUp() override
    {
        // Breakfast is stored at " 2 " servings, so the report doubles it: 3.5 fat becomes 007.0,
        // carb 40, protein 8 and 240 calories. Lunch is at one serving and shows as stored.
        storetest::writeBytes(path("12062026Breakfast"), mealRecord("Breakfast ", "3.5", "20", "4", "120", " 2 "));
        storetest::writeBytes(path("12062026Lunch"), mealRecord("Lunch     ", "12.2", "30", "25.5", "350", " 1 "));
    }
    // The working directory and the command are put in front, so tests pass only the dates and
    // options. The status, stdout and stderr come back separately.
    storetest::ToolRun run(const QStringList& args)
    {
        return storetest::runTool(QStringList{"-C", dir.path(), "history"} + args);
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    QTemporaryDir dir;
};

// Totals are 7+12.2=19.2, 40+30=70, 8+25.5=33.5 and 240+350=590. Fat calories are 19.2×9=172.8,
// printed as 173. The share is 172.8/590≈0.2929, printed as 29.29%. Only days with meals get a
// date line, so 7 December is absent.
const char kExample[] = "Sun Dec 06\n"
                        "   Breakfast                007.0   040.0   008.0   240.0\n"
                        "   Lunch                    012.2   030.0   025.5   350.0\n"
                        "\n"
                        "----------------------------------------------------------\n"
                        "   TOTALS:                  019.2   070.0   033.5   590.0\n"
                        "\n"
                        "  Calories from fat: 173\n"
                        "% Calories from fat: 29.29%\n";

// This is the report of a range with no days: zeros, calories as ".0", and a fat-calorie line with
// nothing after the colon.
const char kNothing[] = "----------------------------------------------------------\n"
                        "   TOTALS:                  000.0   000.0   000.0   .0\n"
                        "\n"
                        "  Calories from fat: \n";

// The empty Dinner file on 7 December adds no day to the report, yet the listing deletes it.
TEST_F(HistoryTool, ListsTheRangeAsTheWindowDoesAndDeletesEmptyMealFiles)
{
    storetest::writeBytes(path("12072026Dinner"), {});
    storetest::ToolRun r = run({"12062026", "12072026"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, kExample);
    EXPECT_FALSE(QFileInfo::exists(path("12072026Dinner")));

    // From after To lists no day; the trailing space of the last line stays.
    r = run({"12072026", "12062026"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kNothing);
}

// Usage errors exit with 2 and print only to stderr. The cases are 30 February, month 13, a single
// date, an unknown option, and --pdf with no file name.
TEST_F(HistoryTool, RefusesDatesThatDoNotExistAndUnknownOptions)
{
    for (const QStringList& args :
         {QStringList{"02302026", "12072026"}, QStringList{"12062026", "13012026"}, QStringList{"12062026"},
          QStringList{"12062026", "12072026", "--xml"}, QStringList{"12062026", "12072026", "--pdf"}}) {
        const storetest::ToolRun r = run(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(r.err.isEmpty());
    }
}

// The CSV rows use CRLF line ends, ISO dates and unpadded numbers. Snack3 at " 3 " servings gives
// .5×3=1.5 fat, 3 carb, 0 protein and 7×3=21 calories.
TEST_F(HistoryTool, CsvHasAHeaderAndOneRowPerDayAndSlot)
{
    storetest::writeBytes(path("12072026Snack3"), mealRecord("Snack3    ", ".5", "1", "0", "7", " 3 "));
    const storetest::ToolRun r = run({"12062026", "12072026", "--csv"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "date,slot,fat,carb,prot,cal\r\n"
                     "2026-12-06,Breakfast,7,40,8,240\r\n"
                     "2026-12-06,Lunch,12.2,30,25.5,350\r\n"
                     "2026-12-07,Snack3,1.5,3,0,21\r\n");
}

// A directory under a meal file's name cannot be read as a file. The command exits 1 and names it
// on stderr, but still prints the full report. Unlike an empty file, the directory is left in
// place.
TEST_F(HistoryTool, AMealFileThatCannotBeReadIsNamedAndTheRestListed)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("12062026Dinner"));
    const storetest::ToolRun r = run({"12062026", "12062026"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, kExample);
    EXPECT_TRUE(r.err.contains("12062026Dinner")) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(path("12062026Dinner")).isDir());
}

// The page Print prints: the heading, the list, and the web address of the
// program's settings file.
TEST_F(HistoryTool, PdfHoldsThePrintedPageLineByLine)
{
    // The tool is started directly instead of through run, because XDG_CONFIG_HOME must point the
    // settings lookup at this private config directory.
    ASSERT_TRUE(QDir(dir.path()).mkpath("config/brevalon"));
    storetest::writeBytes(path("config/brevalon/brevalon.conf"), "website=https://brevalon.example.org/\n");
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", path("config"));
    tool.setProcessEnvironment(env);
    tool.start(BREVALON_DATA_TOOL, {"-C", dir.path(), "history", "12062026", "12062026", "--pdf", "summary.pdf"});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()), kExample);

    // Splitting the report on '\n' leaves an empty string after its final newline; removeLast
    // drops it. Two blank lines and the address then close the page.
    QStringList expected{"BREVALON SUMMARY", ""};
    expected << QString::fromLatin1(kExample).split('\n');
    expected.removeLast();
    expected << ""
             << ""
             << "https://brevalon.example.org/";
    EXPECT_EQ(printtest::pdfLines(path("summary.pdf")), expected);

    // A page on this computer is no address to print.
    storetest::writeBytes(path("config/brevalon/brevalon.conf"), "website=/home/someone/brevalon/about.html\n");
    tool.start(BREVALON_DATA_TOOL, {"-C", dir.path(), "history", "12062026", "12062026", "--pdf", "local.pdf"});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // Dropping the last three entries removes the two blank lines and the address, since a local
    // path prints none of them.
    expected.resize(expected.size() - 3);
    EXPECT_EQ(printtest::pdfLines(path("local.pdf")), expected);

    // A PDF file that cannot be written is told and fails the command.
    const storetest::ToolRun r = run({"12062026", "12062026", "--pdf", "missing/summary.pdf"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("missing/summary.pdf")) << r.err.toStdString();
}

} // namespace
