// The day sums of the trends, the goals kept, the plain decimals of the CSV
// and the goals file, over small files written byte by byte.
#include "store/goals.h"
#include "store/trends.h"

#include "testfiles.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cmath>
#include <limits>

namespace {

using storetest::mealRecord;

// A file to place in the folder: its name (date digits plus slot) and its raw bytes.
struct MealFile {
    const char* name;
    QByteArray bytes;
};

// One parameter: meal files written before buildTrends runs on kDay alone, with the expected entry
// count and sums.
struct DayCase {
    const char* what;
    std::vector<MealFile> files;
    // The one day's figures: entries, fat, carb, prot, cal.
    int entries;
    store::MealTotals sums;
};

// gtest prints a failing parameter through this, so a failure shows the case's what text.
void PrintTo(const DayCase& c, std::ostream* os) { *os << c.what; }

const QDate kDay(2026, 12, 6);
// Fat, carb, prot and cal per serving, then the servings text. Breakfast at 2 servings adds 7, 40,
// 8 and 240 to a day; lunch at 1 serving adds its values as they are.
const QByteArray kBreakfast = mealRecord("Breakfast ", "3.5", "20", "4", "120", " 2 ");
const QByteArray kLunch = mealRecord("Lunch     ", "12.2", "30", "25.5", "350", " 1 ");

class DaySums : public testing::TestWithParam<DayCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(DaySums, OneDayOverItsSixMealFiles)
{
    const DayCase& c = GetParam();
    for (const MealFile& file : c.files)
        storetest::writeBytes(QDir(dir.path()).filePath(file.name), file.bytes);
    // A name-sorted listing of the files before reading, compared after.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files, QDir::Name);

    // With from and to on the same date, there is exactly one day.
    const store::Trends trends = store::buildTrends(dir.path(), kDay, kDay);
    ASSERT_EQ(trends.days.size(), 1u);
    const store::DayFigures& day = trends.days[0];
    EXPECT_EQ(day.date, kDay);
    EXPECT_EQ(day.entries, c.entries);
    EXPECT_DOUBLE_EQ(day.sums.fat, c.sums.fat);
    EXPECT_DOUBLE_EQ(day.sums.carb, c.sums.carb);
    EXPECT_DOUBLE_EQ(day.sums.prot, c.sums.prot);
    EXPECT_DOUBLE_EQ(day.sums.cal, c.sums.cal);
    EXPECT_TRUE(trends.unread.empty());
    // Reading never changes the folder, not even an empty meal file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), before);
}

// Breakfast plus lunch gives fat 7 + 12.2 = 19.2 and cal 240 + 350 = 590. The six slots hold two
// breakfasts and four lunches. A Dinner entry at .25 servings adds 1, 2.5, .5 and 20 to the lunch.
// A 100-byte tail, the days before and after, and a "Supper" file add nothing.
INSTANTIATE_TEST_SUITE_P(
    Days, DaySums,
    testing::Values(DayCase{"no meal files", {}, 0, {}},
                    DayCase{"servings times values, over slots",
                            {{"12062026Breakfast", kBreakfast}, {"12062026Lunch", kLunch}},
                            2,
                            {19.2, 70, 33.5, 590}},
                    DayCase{"all six slots",
                            {{"12062026Breakfast", kBreakfast},
                             {"12062026Snack1", kLunch},
                             {"12062026Lunch", kLunch},
                             {"12062026Snack2", kLunch},
                             {"12062026Dinner", kLunch},
                             {"12062026Snack3", kBreakfast}},
                            6,
                            {7 * 2 + 12.2 * 4, 40 * 2 + 30 * 4, 8 * 2 + 25.5 * 4, 240 * 2 + 350 * 4}},
                    DayCase{"two entries in one file, fractional servings",
                            {{"12062026Dinner", kLunch + mealRecord("Dinner    ", "4", "10", "2", "80", ".25")}},
                            2,
                            {13.2, 32.5, 26, 370}},
                    DayCase{"an empty meal file counts nothing and stays", {{"12062026Lunch", {}}}, 0, {}},
                    DayCase{"a partial record at the end counts nothing",
                            {{"12062026Lunch", kLunch + kBreakfast.left(100)}},
                            1,
                            {12.2, 30, 25.5, 350}},
                    DayCase{"files of other days and other names do not count",
                            {{"12052026Lunch", kLunch}, {"12072026Lunch", kLunch}, {"12062026Supper", kLunch}},
                            0,
                            {}}));

TEST(Trends, EveryDayOfTheRangeInOrderAndNoneWhenFromIsAfterTo)
{
    QTemporaryDir dir;
    storetest::writeBytes(QDir(dir.path()).filePath("12072026Lunch"), kLunch);
    // The range includes both ends. The lunch dated the day after kDay counts on the middle day.
    const store::Trends trends = store::buildTrends(dir.path(), kDay, kDay.addDays(2));
    ASSERT_EQ(trends.days.size(), 3u);
    EXPECT_EQ(trends.days[0].date, kDay);
    EXPECT_EQ(trends.days[2].date, kDay.addDays(2));
    EXPECT_EQ((std::vector<int>{trends.days[0].entries, trends.days[1].entries, trends.days[2].entries}),
              (std::vector<int>{0, 1, 0}));
    // When from is after to, there are no days.
    EXPECT_TRUE(store::buildTrends(dir.path(), kDay.addDays(1), kDay).days.empty());
}

TEST(Trends, AMealFileThatCannotBeReadIsNamedAndTheRestCounted)
{
    QTemporaryDir dir;
    storetest::writeBytes(QDir(dir.path()).filePath("12062026Breakfast"), kBreakfast);
    // A folder where a meal file belongs cannot be read as one.
    ASSERT_TRUE(QDir(dir.path()).mkdir("12062026Lunch"));
    // The unreadable file is named, while the breakfast still counts: 120 × 2 = 240 cal.
    const store::Trends trends = store::buildTrends(dir.path(), kDay, kDay);
    ASSERT_EQ(trends.unread.size(), 1u);
    EXPECT_EQ(trends.unread[0].mealfile, "12062026Lunch");
    EXPECT_EQ(trends.days[0].entries, 1);
    EXPECT_DOUBLE_EQ(trends.days[0].sums.cal, 240);
}

// Days as (entries, fat, carb, prot, cal); goals as given.
struct GoalCase {
    const char* what;
    store::Goals goals;
    std::vector<store::DayFigures> days;
    int daysWithEntries;
    std::array<int, 4> within; // calories, fat share, carbs, protein
};

void PrintTo(const GoalCase& c, std::ostream* os) { *os << c.what; }

// Every day carries kDay; the cases differ only in their numbers.
store::DayFigures day(int entries, double fat, double carb, double prot, double cal)
{
    return {kDay, entries, {fat, carb, prot, cal}};
}

class GoalCounts : public testing::TestWithParam<GoalCase> {};

TEST_P(GoalCounts, DaysWithinEachSetGoal)
{
    const GoalCase& c = GetParam();
    // Only days with entries are counted, once for each goal.
    const store::TrendsSummary summary = store::summarize(c.days, c.goals);
    EXPECT_EQ(summary.daysWithEntries, c.daysWithEntries);
    EXPECT_EQ(summary.withinGoal, c.within);
}

// Calories 2000, fat share 30 %, carbs 250 g and protein 50 g, in the order Goals takes them.
const store::Goals kAllGoals{2000, 30, 250, 50};

// The fat share is fat × 9 over calories: 10 × 9 / 300 = 30 % is kept, 20 × 9 / 300 = 60 % is not.
// 2000/30 g of fat gives exactly 600 / 2000 = 30 %. Calories, fat share and carbs are upper limits
// and protein a lower one, so 251 g carbs and 49.9 g protein both miss. With no calories there is
// no share, and 0 g protein falls short.
INSTANTIATE_TEST_SUITE_P(
    Goals, GoalCounts,
    testing::Values(
        GoalCase{"the defaults: only the fat share is set",
                 {},
                 {day(1, 10, 50, 20, 300), day(1, 20, 10, 5, 300)},
                 2,
                 {0, 1, 0, 0}},
        GoalCase{"a goal exactly met counts as kept", kAllGoals, {day(2, 2000.0 / 30, 250, 50, 2000)}, 1, {1, 1, 1, 1}},
        GoalCase{"over the most, under the least", kAllGoals, {day(1, 80, 251, 49.9, 2001)}, 1, {0, 0, 0, 0}},
        GoalCase{"days without entries count for nothing",
                 kAllGoals,
                 {day(0, 0, 0, 0, 0), day(1, 0, 0, 60, 240)},
                 1,
                 {1, 1, 1, 1}},
        GoalCase{"a day without calories has no fat share to keep", kAllGoals, {day(1, 0, 0, 0, 0)}, 1, {1, 0, 1, 0}},
        GoalCase{"no goals set counts no day",
                 {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                 {day(1, 1, 1, 1, 10)},
                 1,
                 {0, 0, 0, 0}}));

TEST(Trends, AveragesAreOverTheDaysWithEntries)
{
    const store::Goals goals{2000, 30, std::nullopt, std::nullopt};
    // The day with no entries drops out: fat (10 + 30) / 2 = 20 and cal (1000 + 3000) / 2 = 2000,
    // so the fat share is 20 × 9 / 2000 = 9 %. Calories are kept only on the 1000 day, the 9 %
    // share on both days, and the unset goals get no text.
    const store::TrendsSummary summary =
        store::summarize({day(1, 10, 100, 20, 1000), day(0, 0, 0, 0, 0), day(3, 30, 200, 40, 3000)}, goals);
    EXPECT_EQ(summary.daysWithEntries, 2);
    EXPECT_DOUBLE_EQ(summary.average.fat, 20);
    EXPECT_DOUBLE_EQ(summary.average.carb, 150);
    EXPECT_DOUBLE_EQ(summary.average.prot, 30);
    EXPECT_DOUBLE_EQ(summary.average.cal, 2000);
    EXPECT_EQ(store::summaryLines(summary, goals),
              (QStringList{"Averages over 2 days with entries: 2,000.0 kcal, fat 20.0 g (9.0 % of calories), "
                           "carbohydrate 150.0 g, protein 30.0 g",
                           "Within goals: calories on 1 of 2 days, fat share on 2 of 2 days"}));
}

TEST(TrendsCsv, HeaderAndOneRowPerDayWithTheFatShareEmptyWithoutCalories)
{
    // Rows end in CRLF, with ISO dates and plain decimals. The fat share is 19.225 × 9 / 590.175 ×
    // 100 ≈ 29.3176. It stays empty whenever cal is 0, even with 1 g of fat.
    EXPECT_EQ(store::trendsCsv({day(0, 0, 0, 0, 0), day(3, 19.225, 70.05, 33.575, 590.175), day(1, 1, 0, 0, 0)}),
              "date,entries,fat,carb,prot,cal,fat_share\r\n"
              "2026-12-06,0,0,0,0,0,\r\n"
              "2026-12-06,3,19.225,70.05,33.575,590.175,29.3175752954632\r\n"
              "2026-12-06,1,1,0,0,0,\r\n");
}

TEST(DayAtAGlance, TheChosenDayAgainstTheGoals)
{
    const store::MealTotals day{61, 210, 60, 1840};
    // 61 × 9 / 1840 = 29.8 %, shown as 30, and 2000 − 1840 leaves 160. Next, 100 × 9 / 2100 = 42.9
    // % is shown as 43, with 100 over. Unset goals drop their "of" part. With no goals and zero
    // calories, the fat part is left out entirely.
    EXPECT_EQ(store::dayAtAGlance(day, kAllGoals),
              "1,840 of 2,000 kcal, 160 left; fat 30 % of 30 %; carbs 210 of 250 g; protein 60 of 50 g");
    EXPECT_EQ(store::dayAtAGlance({100, 210, 60, 2100}, store::Goals{2000, 30, std::nullopt, std::nullopt}),
              "2,100 of 2,000 kcal, 100 over; fat 43 % of 30 %; carbs 210 g; protein 60 g");
    EXPECT_EQ(store::dayAtAGlance({}, {std::nullopt, std::nullopt, std::nullopt, std::nullopt}),
              "0 kcal; carbs 0 g; protein 0 g");
}

class GoalsFile : public testing::Test {
protected:
    QString path() const { return QDir(dir.path()).filePath("goals.conf"); }
    QTemporaryDir dir;
};

TEST_F(GoalsFile, MissingGivesTheDefaultsAndSavedGoalsReadBack)
{
    // Preset to other values, so loading a missing file must reset them to the defaults (fat share
    // 30, the rest unset) without creating the file.
    store::Goals goals{1, 2, 3, 4};
    ASSERT_TRUE(store::loadGoals(dir.path(), goals).ok());
    EXPECT_EQ(goals, store::Goals{});
    EXPECT_EQ(goals.fatShare, 30);
    EXPECT_FALSE(QFileInfo::exists(path()));

    const store::Goals set{2000, 27.5, std::nullopt, 62.5};
    ASSERT_TRUE(store::saveGoals(dir.path(), set).ok());
    ASSERT_TRUE(store::loadGoals(dir.path(), goals).ok());
    EXPECT_EQ(goals, set);
    // Stored as INI: the whole number has no decimals, and an unset goal is written as an empty
    // value rather than left out.
    const QSettings file(path(), QSettings::IniFormat);
    EXPECT_EQ(file.value("calories").toString(), "2000");
    EXPECT_EQ(file.value("fat_share").toString(), "27.5");
    EXPECT_EQ(file.value("carbs").toString(), "");
    EXPECT_TRUE(file.contains("carbs"));
}

TEST_F(GoalsFile, SavingSomeGoalsKeepsWhatAnotherProgramWroteMeanwhile)
{
    ASSERT_TRUE(store::saveGoals(dir.path(), {2000, 30, std::nullopt, std::nullopt}).ok());
    {
        QSettings other(path(), QSettings::IniFormat);
        other.setValue("carbs", "250");
        other.setValue("note", "mine");
    }
    const store::Goal protein[] = {store::Goal::Protein};
    // Only the listed goal is written. Carbs 250 and the unknown "note" key from the other writer
    // survive, and the unset calories and fat share given here do not overwrite the stored ones.
    ASSERT_TRUE(store::saveGoals(dir.path(), {std::nullopt, std::nullopt, std::nullopt, 50}, protein).ok());
    store::Goals goals;
    ASSERT_TRUE(store::loadGoals(dir.path(), goals).ok());
    EXPECT_EQ(goals, (store::Goals{2000, 30, 250, 50}));
    EXPECT_EQ(QSettings(path(), QSettings::IniFormat).value("note").toString(), "mine");
}

TEST_F(GoalsFile, ValuesThatAreNoGoalsAreUnsetAndNamed)
{
    storetest::writeBytes(path(), "[General]\ncalories=lots\nfat_share=150\ncarbs=\nprotein=50\n");
    store::Goals goals;
    // calories=lots and fat_share=150 are refused and quoted in the message, and both come out
    // unset. The bad fat share does not fall back to 30, the empty carbs value is unset, and
    // protein 50 is read.
    const store::Status read = store::loadGoals(dir.path(), goals);
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.message().contains("calories=lots")) << read.message().toStdString();
    EXPECT_TRUE(read.message().contains("fat_share=150")) << read.message().toStdString();
    EXPECT_EQ(goals, (store::Goals{std::nullopt, std::nullopt, std::nullopt, 50}));
}

TEST_F(GoalsFile, AReadOnlyFileIsToldAndLeftAsItWas)
{
    ASSERT_TRUE(store::saveGoals(dir.path(), {2000, 30, std::nullopt, std::nullopt}).ok());
    Unprivileged::openUp(dir.path());
    ::chmod(QFile::encodeName(path()).constData(), 0444);
    const QByteArray before = storetest::readBytes(path());
    {
        Unprivileged nobody;
        const store::Status written = store::saveGoals(dir.path(), {1500, 30, std::nullopt, std::nullopt});
        EXPECT_FALSE(written.ok());
        // The refusal carries the file name and the system's error text, and the file's bytes stay
        // as they were.
        EXPECT_EQ(written.message(), "Cannot write goals.conf: Permission denied");
    }
    EXPECT_EQ(storetest::readBytes(path()), before);
    // Nor does the refused value linger for the next reader in this process.
    store::Goals goals;
    ASSERT_TRUE(store::loadGoals(dir.path(), goals).ok());
    EXPECT_EQ(goals.calories, 2000);
}

TEST(ParseGoal, ANumberAboveZeroOrNothing)
{
    struct Case {
        store::Goal goal;
        const char* text;
        bool ok;
        std::optional<double> value;
    };
    const Case cases[] = {
        {store::Goal::Calories, "2000", true, 2000},     {store::Goal::Calories, " 62.5 ", true, 62.5},
        {store::Goal::Calories, "", true, std::nullopt}, {store::Goal::Protein, "   ", true, std::nullopt},
        {store::Goal::Calories, "0", false, {}},         {store::Goal::Carbs, "-5", false, {}},
        {store::Goal::Carbs, "abc", false, {}},          {store::Goal::Carbs, "2,000", false, {}},
        {store::Goal::Protein, "1e999", false, {}},      {store::Goal::FatShare, "100", true, 100},
        {store::Goal::FatShare, "100.5", false, {}},     {store::Goal::FatShare, "0", false, {}},
    };
    for (const Case& c : cases) {
        // Preset to 7, so a successful parse of blank text must really set the value to nullopt.
        std::optional<double> value = 7;
        // Surrounding spaces are trimmed. 0, negatives, group separators and the overflowing 1e999
        // are refused. The fat share is accepted up to 100.
        const store::Status parsed = store::parseGoal(c.goal, QString::fromLatin1(c.text), value);
        EXPECT_EQ(parsed.ok(), c.ok) << c.text;
        // On failure the value is not checked; only the message is, and it must quote the trimmed
        // input.
        if (c.ok)
            EXPECT_EQ(value, c.value) << c.text;
        else
            EXPECT_TRUE(parsed.message().contains(QString::fromLatin1(c.text).trimmed())) << c.text;
    }
}

} // namespace
