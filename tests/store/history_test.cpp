// The history report's list over small meal files written byte by byte.
#include "store/history.h"

#include "testfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

using storetest::mealRecord;

struct MealFile {
    const char* name;
    QByteArray bytes;
};

// One scenario: the meal files to write, the range to report, the expected report lines and the
// folder's file names afterwards.
struct HistoryCase {
    const char* what;
    std::vector<MealFile> files;
    QDate from, to;
    QStringList lines;
    QStringList filesAfter; // the directory afterwards
};

// Lets gtest print a failing case by its description rather than by its bytes.
void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.what; }

const QString kSeparator(58, '-');
const QString kZeroTotals = "   TOTALS:                  000.0   000.0   000.0   .0";
// An empty range still gives the separator, zero totals and a calories-from-fat line with no
// number. No percentage line follows.
const QStringList kNothing{kSeparator, kZeroTotals, "", "  Calories from fat: "};

// With servings " 2 " every figure is doubled in the report: 3.5 g fat shows as 007.0 and 120
// calories as 240.0.
const QByteArray kBreakfast = mealRecord("Breakfast ", "3.5", "20", "4", "120", " 2 ");
const QByteArray kLunch = mealRecord("Lunch     ", "12.2", "30", "25.5", "350", " 1 ");

class HistoryList : public testing::TestWithParam<HistoryCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(HistoryList, Lines)
{
    const HistoryCase& c = GetParam();
    for (const MealFile& file : c.files)
        storetest::writeBytes(QDir(dir.path()).filePath(file.name), file.bytes);

    const store::History history = store::buildHistory(dir.path(), c.from, c.to);
    EXPECT_EQ(history.lines, c.lines);
    EXPECT_TRUE(history.unread.empty());
    // Comparing file names afterwards shows which meal files the report deleted and which it kept.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), c.filesAfter);
}

// Worked trace of the first case: fat is 7.0 + 12.2 = 19.2, and 19.2 × 9 = 172.8, shown as 173.
// 172.8 / 590 gives 29.29%. A servings field of " 3" triples the values: 2 g fat becomes 6.0 and
// gives 54 of 150 calories, or 36.00%. Doubling 500 g of fat gives 1000.0, which widens the line,
// and with zero calories no percentage line appears. An empty meal file is deleted, while a
// 100-byte one is kept. A day's line takes its slot name from the last record, so Supper shows for
// the Dinner file.
INSTANTIATE_TEST_SUITE_P(
    Ranges, HistoryList,
    testing::Values(
        HistoryCase{"two days, the first with breakfast and lunch",
                    {{"12062026Breakfast", kBreakfast}, {"12062026Lunch", kLunch}},
                    {2026, 12, 6},
                    {2026, 12, 7},
                    {"Sun Dec 06", "   Breakfast                007.0   040.0   008.0   240.0",
                     "   Lunch                    012.2   030.0   025.5   350.0", "",
                     "----------------------------------------------------------",
                     "   TOTALS:                  019.2   070.0   033.5   590.0", "", "  Calories from fat: 173",
                     "% Calories from fat: 29.29%"},
                    {"12062026Breakfast", "12062026Lunch"}},
        HistoryCase{"a range without entries", {}, {2026, 12, 1}, {2026, 12, 31}, kNothing, {}},
        HistoryCase{"From after To visits no day",
                    {{"12062026Breakfast", kBreakfast}},
                    {2026, 12, 7},
                    {2026, 12, 6},
                    kNothing,
                    {"12062026Breakfast"}},
        HistoryCase{
            "an empty meal file is deleted", {{"12062026Dinner", {}}}, {2026, 12, 6}, {2026, 12, 6}, kNothing, {}},
        HistoryCase{"a file shorter than a record holds none and stays",
                    {{"12062026Dinner", QByteArray(100, 'x')}},
                    {2026, 12, 6},
                    {2026, 12, 6},
                    kNothing,
                    {"12062026Dinner"}},
        HistoryCase{"a servings field of a blank and 3 counts three servings",
                    {{"12062026Snack2", mealRecord("Snack2    ", "2", "10.5", "1", "50", " 3")}},
                    {2026, 12, 6},
                    {2026, 12, 6},
                    {"Sun Dec 06", "   Snack2                   006.0   031.5   003.0   150.0", "", kSeparator,
                     "   TOTALS:                  006.0   031.5   003.0   150.0", "", "  Calories from fat: 54",
                     "% Calories from fat: 36.00%"},
                    {"12062026Snack2"}},
        HistoryCase{"a slot with 1000 g of fat widens its line; no calories, no percentage",
                    {{"12062026Dinner", mealRecord("Dinner    ", "500", "0", "0", "0", " 2 ")}},
                    {2026, 12, 6},
                    {2026, 12, 6},
                    {"Sun Dec 06", "   Dinner                   1000.0   000.0   000.0   .0", "", kSeparator,
                     "   TOTALS:                  1000.0   000.0   000.0   .0", "", "  Calories from fat: 9000"},
                    {"12062026Dinner"}},
        HistoryCase{"days in slot order, each from the last record's slot field; the day before From left out",
                    {{"02262026Lunch", kLunch},
                     {"02272026Snack3", mealRecord("snack3    ", "1", "1", "1", "10", " 1 ")},
                     {"03062026Dinner", kLunch + mealRecord("Supper    ", "1", "1", "1", "10", "1")},
                     {"03062026Breakfast", kBreakfast}},
                    {2026, 2, 27},
                    {2026, 3, 6},
                    {"Fri Feb 27", "   snack3                   001.0   001.0   001.0   10.0", "", "Fri Mar 06",
                     "   Breakfast                007.0   040.0   008.0   240.0",
                     "   Supper                   013.2   031.0   026.5   360.0", "", kSeparator,
                     "   TOTALS:                  021.2   072.0   035.5   610.0", "", "  Calories from fat: 191",
                     "% Calories from fat: 31.28%"},
                    {"02262026Lunch", "02272026Snack3", "03062026Breakfast", "03062026Dinner"}},
        HistoryCase{"across the year's end",
                    {{"12312026Snack1", kLunch}, {"01012027Snack1", kLunch}},
                    {2026, 12, 31},
                    {2027, 1, 1},
                    {"Thu Dec 31", "   Lunch                    012.2   030.0   025.5   350.0", "", "Fri Jan 01",
                     "   Lunch                    012.2   030.0   025.5   350.0", "", kSeparator,
                     "   TOTALS:                  024.4   060.0   051.0   700.0", "", "  Calories from fat: 220",
                     "% Calories from fat: 31.37%"},
                    {"01012027Snack1", "12312026Snack1"}}),
    [](const testing::TestParamInfo<HistoryCase>& info) { return "case" + std::to_string(info.index); });

// A meal file that cannot be read is left out and named; nothing is deleted
// and the rest of the list is built as usual.
TEST(History, AMealThatCannotBeReadIsNamedAndKept)
{
    QTemporaryDir dir;
    storetest::writeBytes(QDir(dir.path()).filePath("12062026Breakfast"), kBreakfast);
    // A folder in place of a meal file makes the read fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir("12062026Lunch")); // read fails even for root

    const store::History history = store::buildHistory(dir.path(), {2026, 12, 6}, {2026, 12, 6});
    ASSERT_EQ(history.unread.size(), 1u);
    EXPECT_EQ(history.unread[0].mealfile, "12062026Lunch");
    EXPECT_EQ(history.lines.mid(0, 2),
              QStringList({"Sun Dec 06", "   Breakfast                007.0   040.0   008.0   240.0"}));
    // Index 4 follows the date, the Breakfast line, a blank line and the separator. The totals
    // hold Breakfast alone.
    EXPECT_EQ(history.lines.at(4), "   TOTALS:                  007.0   040.0   008.0   240.0");
    // The unreadable entry is neither deleted nor replaced.
    EXPECT_TRUE(QFileInfo(QDir(dir.path()).filePath("12062026Lunch")).isDir());
    const QString message = store::unreadMessage(history.unread);
    EXPECT_TRUE(message.contains("12062026Lunch")) << message.toStdString();
    // An empty list of unread files gives no message at all.
    EXPECT_TRUE(store::unreadMessage({}).isEmpty());
}

TEST(History, DateLinesAreEnglishWhateverTheDesktopLanguage)
{
    // The default locale is set back to C at the end. The checks are non-fatal EXPECTs, so that
    // reset still runs when one fails.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(store::historyDateLine({2018, 1, 1}), "Mon Jan 01");
    EXPECT_EQ(store::historyDateLine({2026, 12, 6}), "Sun Dec 06");
    QLocale::setDefault(QLocale::c());
}

TEST(History, DateLinesAreTheCLocaleShortDayMonthAndDay)
{
    // Every day of a leap year and the year before, against Qt's own formatter.
    for (QDate d(2023, 1, 1); d <= QDate(2024, 12, 31); d = d.addDays(1))
        ASSERT_EQ(store::historyDateLine(d), QLocale::c().toString(d, QStringLiteral("ddd MMM dd"))) << d.toString().toStdString();
    // An invalid date gives an empty line.
    EXPECT_EQ(store::historyDateLine({}), QString());
}

TEST(History, DateBoxesHoldMonthDayAndFourDigitYear)
{
    EXPECT_EQ(store::historyBoxText({2027, 1, 1}), "01/01/2027");
    EXPECT_EQ(store::historyBoxDate("12/31/2026"), QDate(2026, 12, 31));
    // February 30 does not exist, so parsing the box text gives an invalid date.
    EXPECT_FALSE(store::historyBoxDate("02/30/2026").isValid());
}

TEST(History, CsvRowsPerDayAndSlotWithQuotingWhereNeeded)
{
    QTemporaryDir dir;
    storetest::writeBytes(QDir(dir.path()).filePath("12062026Breakfast"), kBreakfast);
    storetest::writeBytes(QDir(dir.path()).filePath("12072026Lunch"),
                          mealRecord("Lunch,\"2\"", "1", "2", "3", "4", ".5"));

    const QString csv = store::historyCsv(store::buildHistory(dir.path(), {2026, 12, 6}, {2026, 12, 7}));
    // The second row's servings of .5 halve 1, 2, 3 and 4 to 0.5, 1, 1.5 and 2. The slot name is
    // quoted because of its comma, with its inner quotes doubled. Dates are written
    // year-month-day.
    EXPECT_EQ(csv, "date,slot,fat,carb,prot,cal\r\n"
                   "2026-12-06,Breakfast,7,40,8,240\r\n"
                   "2026-12-07,\"Lunch,\"\"2\"\"\",0.5,1,1.5,2\r\n");
}

// The report rounds its sums for display; the CSV keeps them as they are, so
// that a program reading it adds up what the meal files hold.
TEST(History, CsvSumsAreUnroundedPlainDecimals)
{
    QTemporaryDir dir;
    storetest::writeBytes(QDir(dir.path()).filePath("12062026Dinner"),
                          mealRecord("Dinner", "9.25", ".1", ".001", "2E-5") +
                              mealRecord("Dinner", "0", ".2", "0", "0"));
    const store::History history = store::buildHistory(dir.path(), {2026, 12, 6}, {2026, 12, 6});
    // The report line rounds: 9.25 g fat shows as 009.2, and 2E-5 calories shows as .0.
    EXPECT_EQ(history.lines[1], "   Dinner                   009.2   000.3   000.0   .0");
    // The CSV keeps the exact sums: carb .1 + .2 gives 0.3, and 2E-5 is written as 0.00002 rather
    // than in exponent form.
    EXPECT_EQ(store::historyCsv(history), "date,slot,fat,carb,prot,cal\r\n"
                                          "2026-12-06,Dinner,9.25,0.3,0.001,0.00002\r\n");
}

} // namespace
