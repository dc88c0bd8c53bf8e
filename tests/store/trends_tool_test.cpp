// brevalon-data trends and goals through the real binary.
#include "testfiles.h"
#include "tooltest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

using storetest::mealRecord;

class TrendsTool : public testing::Test {
protected:
    void SetUp() override
    {
        // Meal files are named MMddyyyy plus the slot; two servings here double each nutrient on
        // 12/06.
        storetest::writeBytes(path("12062026Breakfast"), mealRecord("Breakfast ", "3.5", "20", "4", "120", " 2 "));
        // Two records in one file, the second at .25 servings, so its share on 12/06 is fat .025,
        // carb .05, protein .075 and 0.175 kcal.
        storetest::writeBytes(path("12062026Lunch"), mealRecord("Lunch     ", "12.2", "30", "25.5", "350", " 1 ") +
                                                         mealRecord("Lunch     ", ".1", ".2", ".3", ".7", ".25"));
        // Its date field keeps the default 12/06/26, yet the CSV counts it under 2026-12-08, the
        // day in the file name.
        storetest::writeBytes(path("12082026Snack3"), mealRecord("Snack3    ", "0", "1", "0", "0", " 1 "));
        // An empty meal file counts as a day with no entries.
        storetest::writeBytes(path("12072026Dinner"), {});
    }
    storetest::ToolRun run(const QStringList& args) { return storetest::runTool(QStringList{"-C", dir.path()} + args); }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
};

TEST_F(TrendsTool, CsvHasEveryDayAndChangesNothing)
{
    const QStringList before = files();
    storetest::ToolRun r = run({"trends", "12052026", "12082026", "--csv"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // Worked row for 12-06: fat 3.5·2 + 12.2 + .025 = 19.225, calories 240 + 350 + 0.175 =
    // 590.175, and fat_share is 19.225·9 / 590.175 · 100 ≈ 29.3176. Days with zero calories leave
    // fat_share empty.
    EXPECT_EQ(r.out, "date,entries,fat,carb,prot,cal,fat_share\r\n"
                     "2026-12-05,0,0,0,0,0,\r\n"
                     "2026-12-06,3,19.225,70.05,33.575,590.175,29.3175752954632\r\n"
                     "2026-12-07,0,0,0,0,0,\r\n"
                     "2026-12-08,1,0,1,0,0,\r\n");
    EXPECT_EQ(files(), before); // the empty dinner file too

    // A range whose start is after its end gives only the header, with status 0.
    r = run({"trends", "12082026", "12052026", "--csv"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "date,entries,fat,carb,prot,cal,fat_share\r\n");
}

TEST_F(TrendsTool, TheTableEndsWithTheAveragesAndTheGoalsKept)
{
    // The 590.2 kcal day counts as within the 2000 kcal goal, and the fat share of 29.3 is within
    // the fat_share value of 30 that goals prints by default.
    ASSERT_EQ(run({"goals", "--calories", "2000"}).status, 0);
    const storetest::ToolRun r = run({"trends", "12062026", "12072026"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // A day without entries shows only a dash, and the averages divide by the days with entries,
    // here 1.
    EXPECT_EQ(r.out, "Date        Entries     Fat(g)   Carbs(g) Protein(g)   Calories      Fat %\n"
                     "2026-12-06        3       19.2       70.0       33.6      590.2       29.3\n"
                     "2026-12-07        -\n"
                     "\n"
                     "Averages over 1 day with entries: 590.2 kcal, fat 19.2 g (29.3 % of calories), "
                     "carbohydrate 70.0 g, protein 33.6 g\n"
                     "Within goals: calories on 1 of 1 days, fat share on 1 of 1 days\n");
}

TEST_F(TrendsTool, AnUnreadableMealFileIsNamedAndTheRestListed)
{
    // A directory with a meal file's name cannot be read: the run ends with status 1 and names it,
    // but the other rows are still printed.
    ASSERT_TRUE(QDir(dir.path()).mkdir("12062026Dinner"));
    const storetest::ToolRun r = run({"trends", "12062026", "12062026", "--csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("12062026Dinner")) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith("2026-12-06,3,19.225,70.05,33.575,590.175,29.3175752954632\r\n"));
}

TEST_F(TrendsTool, RefusesBadDatesAndOptions)
{
    // An impossible date, a missing end date, an unknown option, and an ISO date instead of
    // MMddyyyy.
    for (const QStringList& args :
         {QStringList{"02302026", "12072026"}, QStringList{"12062026"}, QStringList{"12062026", "12072026", "--xml"},
          QStringList{"2026-12-06", "12072026"}}) {
        const storetest::ToolRun r = run(QStringList{"trends"} + args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(r.err.isEmpty());
    }
}

TEST_F(TrendsTool, GoalsPrintSetAndUnset)
{
    storetest::ToolRun r = run({"goals"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "calories=\nfat_share=30\ncarbs=\nprotein=\n");
    // Only printing the goals does not create goals.conf.
    EXPECT_FALSE(QFileInfo::exists(path("goals.conf")));

    r = run({"goals", "--calories", "2000", "--protein", "62.50", "--carbs", "250"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // "none" clears one goal and keeps the others; 62.50 is printed as 62.5.
    r = run({"goals", "--carbs", "none", "--fat-share", "25"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(run({"goals"}).out, "calories=2000\nfat_share=25\ncarbs=\nprotein=62.5\n");
}

TEST_F(TrendsTool, GoalsRefusalsWriteNothing)
{
    ASSERT_EQ(run({"goals", "--calories", "2000"}).status, 0);
    const QByteArray before = storetest::readBytes(path("goals.conf"));
    // Zero, negative, non-numeric or empty values, fat share above 100, a missing value, an
    // unknown option, one bad value after a good one, and a bare word each leave goals.conf byte
    // for byte as it was.
    for (const QStringList& args :
         {QStringList{"--calories", "0"}, QStringList{"--protein", "-3"}, QStringList{"--carbs", "lots"},
          QStringList{"--fat-share", "120"}, QStringList{"--calories"}, QStringList{"--sugar", "5"},
          QStringList{"--protein", "50", "--calories", "abc"}, QStringList{"--calories", ""}, QStringList{"50"}}) {
        const storetest::ToolRun r = run(QStringList{"goals"} + args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_EQ(storetest::readBytes(path("goals.conf")), before) << args.join(' ').toStdString();
    }
}

TEST_F(TrendsTool, HelpExplainsBoth)
{
    const storetest::ToolRun r = run({"--help"});
    EXPECT_TRUE(r.out.contains("trends FROM TO [--csv]"));
    EXPECT_TRUE(r.out.contains("goals [--calories N]"));
}

} // namespace
