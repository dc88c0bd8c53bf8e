// The meal area: the meal of a date and slot, its totals and lights, adding
// and removing foods.
#include "rezefixture.h"

#include "store/mealslots.h"
#include "store/numtext.h"

#include "ui/monthcalendar.h"

#include <QApplication>
#include <QProcess>
#include <QScrollBar>
#include <QTest>

#include <functional>

namespace {

// One case holds the food written to the database, the servings typed when it is added, the six
// captions expected afterwards and whether each of the two lights shows; what names the case.
struct DisplayCase {
    const char* what;
    Food food;
    const char* servings;
    const char* fat;
    const char* carb;
    const char* prot;
    const char* cal;
    const char* fatCal;
    const char* fatPercent;
    bool led1;
    bool led2;
};

// Each instance runs the test below once with one DisplayCase.
class MealDisplayTest : public RezeTest, public ::testing::WithParamInterface<DisplayCase> {};

// The food is the only one in the database, so addCurrentFood adds it without a click; each
// caption is compared as a whole string, number format included.
TEST_P(MealDisplayTest, CaptionsAndLights)
{
    const DisplayCase& c = GetParam();
    writeFoods({c.food});
    start();
    addCurrentFood(QString::fromLatin1(c.servings));
    EXPECT_EQ(caption("fatlbl"), QString::fromLatin1(c.fat));
    EXPECT_EQ(caption("carblbl"), QString::fromLatin1(c.carb));
    EXPECT_EQ(caption("prolbl"), QString::fromLatin1(c.prot));
    EXPECT_EQ(caption("callbl"), QString::fromLatin1(c.cal));
    EXPECT_EQ(caption("fatcallbl"), QString::fromLatin1(c.fatCal));
    EXPECT_EQ(caption("fatpclbl"), QString::fromLatin1(c.fatPercent));
    // Across the cases, LED1 shows when fat supplies more than 30 % of the calories (37.50 % yes,
    // 30.00 % no) and LED2 shows when carbs exceed 60 (61 yes, 60 no).
    EXPECT_EQ(control("LED1")->isVisible(), c.led1);
    EXPECT_EQ(control("LED2")->isVisible(), c.led2);
}

// For the hot dog at 2 servings: fat 5 x 2 = 10, calories 120 x 2 = 240, fat calories 10 x 9 = 90,
// and 90/240 = 37.50 %. A zero total shows as ".", whole totals end with a point, and with no
// calories the Fat % caption shows no number.
INSTANTIATE_TEST_SUITE_P(Meals, MealDisplayTest,
                         ::testing::Values(DisplayCase{"dinner",
                                                       {"Hot dog", "5", "20", "3", "120", "1 each"},
                                                       "2",
                                                       "Fat: 10.",
                                                       "Carb: 40.",
                                                       "Prot: 6.",
                                                       "Cal: 240.",
                                                       "Fat Cal: 90.00",
                                                       "Fat %: 37.50%",
                                                       true,
                                                       false},
                                           DisplayCase{"carbs over 60",
                                                       {"Rice", "0", "61", "4", "280", "1 cup"},
                                                       "1",
                                                       "Fat: .",
                                                       "Carb: 61.",
                                                       "Prot: 4.",
                                                       "Cal: 280.",
                                                       "Fat Cal: .00",
                                                       "Fat %: .00%",
                                                       false,
                                                       true},
                                           DisplayCase{"carbs exactly 60",
                                                       {"Rice", "0", "30", "4", "140", "1/2 cup"},
                                                       "2",
                                                       "Fat: .",
                                                       "Carb: 60.",
                                                       "Prot: 8.",
                                                       "Cal: 280.",
                                                       "Fat Cal: .00",
                                                       "Fat %: .00%",
                                                       false,
                                                       false},
                                           DisplayCase{"fat share exactly 30 %",
                                                       {"Mix", "10", "5", "5", "300", "1 bag"},
                                                       "1",
                                                       "Fat: 10.",
                                                       "Carb: 5.",
                                                       "Prot: 5.",
                                                       "Cal: 300.",
                                                       "Fat Cal: 90.00",
                                                       "Fat %: 30.00%",
                                                       false,
                                                       false},
                                           DisplayCase{"no calories",
                                                       {"Butter-ish", "5", "0", "0", "0", "1 pat"},
                                                       "1",
                                                       "Fat: 5.",
                                                       "Carb: .",
                                                       "Prot: .",
                                                       "Cal: .",
                                                       "Fat Cal: 45.00",
                                                       "Fat %:",
                                                       false,
                                                       false},
                                           DisplayCase{"half a serving",
                                                       {"Oats", "2.5", "27", "5", "150", "1/2 cup"},
                                                       ".5",
                                                       "Fat: 1.25",
                                                       "Carb: 13.5",
                                                       "Prot: 2.5",
                                                       "Cal: 75.",
                                                       "Fat Cal: 11.25",
                                                       "Fat %: 15.00%",
                                                       false,
                                                       false}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in test
                             // names, so each other character of what becomes '_'; for example,
                             // "carbs over 60" becomes carbs_over_60.
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// The servings box offers 1 and shows the serving size trimmed of its spaces; the meal goes to a
// file named by the date (month, day, four-digit year) followed by the slot.
TEST_F(RezeTest, AddAsksForServingsAndWritesOneRecord)
{
    writeFoods({{"Blueberries", "0.5", "21", "1", "84", "  1 cup  "}});
    start();
    addCurrentFood(QStringLiteral("2"));

    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(lastBox().kind, ui::ScriptedDialogs::Kind::Input);
    EXPECT_EQ(lastBox().title, QStringLiteral("Add To Meal"));
    EXPECT_EQ(lastBox().text, QStringLiteral("One serving is 1 cup\r\n\r\nHow many servings do you want to add?"));
    EXPECT_EQ(lastBox().defaultAnswer, QStringLiteral("1"));

    const QByteArray bytes = fileBytes(QStringLiteral("03062026Breakfast"));
    // One record is 208 bytes: 20 for the slot and date, 65 for the name, four numbers of 5
    // characters each, 3 for the servings and 100 zero bytes.
    ASSERT_EQ(bytes.size(), 208);
    EXPECT_EQ(bytes.left(20), QByteArray("Breakfast 03/06/26  "));
    EXPECT_EQ(bytes.mid(20, 65), QByteArray("Blueberries").leftJustified(65, ' '));
    // The four numbers are those of the food record as typed, each left-justified in 5 characters,
    // not multiplied by the servings.
    EXPECT_EQ(bytes.mid(85, 20), QByteArray("0.5  21   1    84   "));
    EXPECT_EQ(bytes.mid(105, 3), QByteArray(" 2 "));
    EXPECT_EQ(bytes.mid(108), QByteArray(100, '\0'));
    // A meal entry is the 3-character servings field, a space and the name, padded to 68
    // characters.
    EXPECT_EQ(mealEntries(), QStringList{QStringLiteral(" 2 Blueberries").leftJustified(68, ' ')});
    // The name's padding runs past the edge without a scroll bar under the rows.
    QApplication::processEvents();
    EXPECT_FALSE(control<QListWidget>("List2")->horizontalScrollBar()->isVisible());
}

// One and a half servings are kept as "1.5", which the 3-character field
// holds whole, and count as 1.5.
TEST_F(RezeTest, AddOneAndAHalfServingsKeepsTheHalf)
{
    writeFoods({{"Toast", "1", "12", "2", "70", "1 slice"}});
    start();
    // Toast's 70 calories x 1.5 = 105.
    addCurrentFood(QStringLiteral("1.5"));
    EXPECT_EQ(fileBytes(QStringLiteral("03062026Breakfast")).mid(105, 3), QByteArray("1.5"));
    EXPECT_TRUE(mealEntries().first().startsWith(QStringLiteral("1.5 Toast")));
    EXPECT_EQ(caption("callbl"), QStringLiteral("Cal: 105."));
}

TEST_F(RezeTest, AddCancelledOrRefusedWritesNothing)
{
    writeFoods({{"Toast", "1", "12", "2", "70", "1 slice"}});
    start();
    // An empty answer cancels the box, and every other answer here is refused; "1000" and "12.5"
    // each have four characters.
    for (const char* answer : {"", "abc", "2 slices", "1000", "12.5", "-"}) {
        dialogs.clear();
        addCurrentFood(QString::fromLatin1(answer));
        // Neither a cancel nor a refusal creates the meal file, and the list keeps its placeholder
        // line.
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("03062026Breakfast")))) << answer;
        EXPECT_EQ(mealEntries(), QStringList{QStringLiteral("(No foods found)")}) << answer;
        const size_t boxes = *answer ? 2u : 1u; // a refusal is explained, a cancel is not
        ASSERT_EQ(dialogs.shown().size(), boxes) << answer;
        if (*answer) {
            EXPECT_EQ(lastBox().kind, ui::ScriptedDialogs::Kind::Message);
            EXPECT_FALSE(lastBox().text.isEmpty());
        }
    }
}

// The current food is the one the person sees highlighted: a search that
// hides it leaves none current; one that still lists it keeps it highlighted.
TEST_F(RezeTest, AFoodASearchHidesIsNoLongerCurrent)
{
    // The search "h" lists only Homemade granola, even though Cheese contains an h, while "chee"
    // lists only Cheese.
    writeFoods({{"Apple", "0", "25", "0", "95", "1"},
                {"Homemade granola", "6", "32", "5", "200", "1/2 cup"},
                {"Cheese", "9", "0.4", "7", "113", "1 oz"}});
    start();
    auto* search = control<QLineEdit>("searchtxt");
    auto* analysis = control<QPlainTextEdit>("Text1");
    clickFood(QStringLiteral("Homemade granola"));
    search->setText(QStringLiteral("h"));
    ASSERT_EQ(foodNames(), QStringList{QStringLiteral("Homemade granola")});
    EXPECT_EQ(selectedRow(), 0);
    // Granola is record 2 of the file, and its analysis stays on show as long as it is listed.
    EXPECT_EQ(state->curfood, 2);
    EXPECT_TRUE(analysis->toPlainText().contains(QStringLiteral("Carbs(g): 32")));

    search->setText(QStringLiteral("chee"));
    ASSERT_EQ(foodNames(), QStringList{QStringLiteral("Cheese")});
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_EQ(state->curfood, 0);
    EXPECT_EQ(analysis->toPlainText(), QString());
    addCurrentFood(QStringLiteral("1"));
    // With no food current, Add is refused with a message and the meal file stays empty.
    EXPECT_EQ(lastBox().text, QStringLiteral("No food selected."));
    EXPECT_EQ(fileBytes(QStringLiteral("03062026Breakfast")), QByteArray());

    // Back in the list, it is not chosen again by itself.
    search->clear();
    // With the search cleared every food is listed again, but no row is chosen.
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_EQ(state->curfood, 0);
}

// Deleting record 2 straight through state->foods goes around the window's Delete, so the list
// still shows Banana when Add is clicked; the add is refused and no meal file appears.
TEST_F(RezeTest, AddAfterTheCurrentFoodWasDeletedIsRefused)
{
    writeFoods({{"Apple", "0", "25", "0", "95", "1"}, {"Banana", "0", "27", "1", "105", "1"}});
    start();
    clickFood(QStringLiteral("Banana"));
    ASSERT_TRUE(state->foods.deleteFood(2).ok());
    click("addselcmd");
    EXPECT_EQ(lastBox().text, QStringLiteral("No food selected."));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("03062026Breakfast"))));
}

class RemoveTest : public RezeTest {
protected:
    // Adds Apple, Banana and Cherry at one serving each, in that order, making a three-record meal
    // of 624 bytes and 95 + 105 + 5 = 205 calories.
    void SetUp() override
    {
        writeFoods({{"Apple", "0", "25", "0", "95", "1"},
                    {"Banana", "0", "27", "1", "105", "1"},
                    {"Cherry", "0", "1", "0", "5", "1"}});
        start();
        for (const char* name : {"Apple", "Banana", "Cherry"}) {
            clickFood(QString::fromLatin1(name));
            addCurrentFood(QStringLiteral("1"));
        }
        dialogs.clear();
    }
    QStringList mealNames() const
    {
        QStringList names;
        // mid(3) drops the 3-character servings field, and trimmed then drops the separating space
        // and the padding.
        for (const QString& entry : mealEntries())
            names << entry.mid(3).trimmed();
        return names;
    }
};

// Removing Apple leaves two records, 416 bytes, and 105 + 5 = 110 calories, with no box asked.
TEST_F(RemoveTest, RemovingTheFirstOfThreeKeepsTheOthersInOrder)
{
    control<QListWidget>("List2")->setCurrentRow(0);
    click("deletemealitemcmd");
    EXPECT_EQ(mealNames(), (QStringList{QStringLiteral("Banana"), QStringLiteral("Cherry")}));
    EXPECT_EQ(fileBytes(QStringLiteral("03062026Breakfast")).size(), 416);
    EXPECT_EQ(caption("callbl"), QStringLiteral("Cal: 110."));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(RemoveTest, RemovingEveryFoodLeavesNoFile)
{
    // Removing from the last row upward keeps each row index in range after every removal.
    for (int left = 3; left > 0; --left) {
        control<QListWidget>("List2")->setCurrentRow(left - 1);
        click("deletemealitemcmd");
    }
    EXPECT_EQ(mealEntries(), QStringList{QStringLiteral("(No foods found)")});
    // The last removal deletes the meal file instead of leaving an empty one, and the fat caption
    // loses its number.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("03062026Breakfast"))));
    EXPECT_EQ(caption("fatlbl"), QStringLiteral("Fat: "));

    // The line of an empty meal is no entry: nothing happens, nothing is said.
    control<QListWidget>("List2")->setCurrentRow(0);
    click("deletemealitemcmd");
    EXPECT_EQ(mealEntries(), QStringList{QStringLiteral("(No foods found)")});
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(RemoveTest, RemovingWithNothingSelectedSaysSo)
{
    // Both the selection and the current row are cleared, so no row counts as chosen.
    control<QListWidget>("List2")->clearSelection();
    control<QListWidget>("List2")->setCurrentRow(-1);
    click("deletemealitemcmd");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(lastBox().text, QStringLiteral("No item selected!"));
    EXPECT_EQ(lastBox().title, QStringLiteral("reze"));
    EXPECT_EQ(mealNames().size(), 3);
}

// The data tool changes the meal beside the window. Waiting for it dispatches
// no events, so the window still shows the meal as it was before.
class RemoveBesideTheToolTest : public RemoveTest {
protected:
    // Runs the data tool at the path in BREVALON_DATA_TOOL, with -C and the test folder placed
    // before the given arguments; it waits up to 60 seconds and requires exit code 0, printing the
    // tool's errors otherwise.
    void tool(const QStringList& args)
    {
        QProcess process;
        process.start(QStringLiteral(BREVALON_DATA_TOOL), QStringList{"-C", dir.path()} + args);
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }
    void select(int row) const { control<QListWidget>("List2")->setCurrentRow(row); }
    // Returns -1 when no row of the meal list is selected.
    int selectedMealRow() const
    {
        const auto selected = control<QListWidget>("List2")->selectedItems();
        return selected.isEmpty() ? -1 : control<QListWidget>("List2")->row(selected.front());
    }
    // Lets the window hear of the file's change. (QTRY_COMPARE would end the
    // test unseen by GoogleTest when it fails.)
    bool shownSoon(const std::function<bool()>& shown) const { return QTest::qWaitFor(shown, 20000); }
    // Reads the names straight from the file, one per 208-byte record at offset 20 and 65 bytes
    // wide; a partial record at the end is not read.
    QStringList mealFileNames() const
    {
        const QByteArray bytes = fileBytes(QStringLiteral("03062026Breakfast"));
        QStringList names;
        for (int at = 0; at + 208 <= bytes.size(); at += 208)
            names << QString::fromLatin1(bytes.mid(at + 20, 65)).trimmed();
        return names;
    }
};

TEST_F(RemoveBesideTheToolTest, RemovesTheEntryThePersonSawWhereverItIsNow)
{
    select(1);                                      // Banana
    tool({"remove", "03062026", "Breakfast", "0"}); // Apple: Cherry moves up to where Banana was
    ASSERT_EQ(mealNames(), (QStringList{"Apple", "Banana", "Cherry"}));
    // The window still shows Apple, Banana, Cherry, so row 1 is Banana. Delete removes Banana from
    // the file as it now stands, not the record now at index 1, which is Cherry; the list is then
    // read again.
    click("deletemealitemcmd");
    EXPECT_EQ(mealFileNames(), QStringList{"Cherry"});
    EXPECT_EQ(mealNames(), QStringList{"Cherry"});
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(RemoveBesideTheToolTest, AnEntryNoLongerThereIsNotRemovedAndTheMealIsShownAfresh)
{
    select(1); // Banana
    // The tool removes Banana itself, the entry the person selected.
    tool({"remove", "03062026", "Breakfast", "1"});
    const QByteArray before = fileBytes(QStringLiteral("03062026Breakfast"));
    click("deletemealitemcmd");
    // The file is left exactly as the tool wrote it.
    EXPECT_EQ(fileBytes(QStringLiteral("03062026Breakfast")), before);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(lastBox().text,
              QStringLiteral("Banana was removed or changed by another program meanwhile; nothing was removed."));
    EXPECT_EQ(mealNames(), (QStringList{"Apple", "Cherry"}));
    // The meal is read again: Apple and Cherry, 95 + 5 = 100 calories.
    EXPECT_EQ(caption("callbl"), QStringLiteral("Cal: 100."));
}

TEST_F(RemoveBesideTheToolTest, TheMealIsReadAgainWhenTheWindowIsActivated)
{
    select(2); // Cherry
    // With Apple removed, Cherry moves from row 2 to row 1 in the file.
    tool({"remove", "03062026", "Breakfast", "0"});
    window->form_activate(); // before the file watch has been heard
    EXPECT_EQ(mealNames(), (QStringList{"Banana", "Cherry"}));
    // The selection follows Cherry to its new row instead of staying on row 2.
    EXPECT_EQ(selectedMealRow(), 1); // still Cherry
}

TEST_F(RemoveBesideTheToolTest, TheMealIsReadAgainWhenTheToolChangesIt)
{
    select(0);                                        // Apple
    tool({"add", "03062026", "Breakfast", "2", "2"}); // appended in place
    // The change reaches the window only through events, so shownSoon keeps them running until
    // four entries are listed or the wait ends; 95 + 105 + 5 + 2 x 105 = 415 calories, and Apple
    // stays selected at row 0.
    ASSERT_TRUE(shownSoon([&] { return mealNames().size() == 4; })) << mealNames().join(", ").toStdString();
    EXPECT_EQ(mealEntries().last().left(9), QStringLiteral(" 2 Banana"));
    EXPECT_EQ(caption("callbl"), QStringLiteral("Cal: 415."));
    EXPECT_EQ(selectedMealRow(), 0);

    tool({"remove", "03062026", "Breakfast", "0"}); // the file is written anew
    ASSERT_TRUE(shownSoon([&] {
        return mealNames() == QStringList{"Banana", "Cherry", "Banana"};
    })) << mealNames().join(", ").toStdString();
    EXPECT_EQ(selectedMealRow(), -1); // Apple is gone

    tool({"remove", "03062026", "Breakfast", "0"});
    tool({"remove", "03062026", "Breakfast", "0"});
    tool({"remove", "03062026", "Breakfast", "0"}); // empty now
    ASSERT_TRUE(shownSoon([&] { return mealEntries() == QStringList{"(No foods found)"}; }))
        << mealNames().join(", ").toStdString();
    tool({"add", "03062026", "Breakfast", "3", "1"}); // a new file
    // A file created after the meal was emptied is noticed too, and the list shows its one Cherry.
    ASSERT_TRUE(shownSoon([&] { return mealNames() == QStringList{"Cherry"}; }))
        << mealNames().join(", ").toStdString();
}

TEST_F(RezeTest, SlotAndDateChoiceShowTheirMeal)
{
    // A second MealStore writes two meals before start: two Soup for today in slot 2, shown as
    // Lunch, and one Steak on 9 March in slot 4, shown as Dinner.
    store::MealStore other(dir.path());
    ASSERT_TRUE(
        other.add({today(), 2}, store::makeFoodRecord(u"Soup", u"3", u"10", u"4", u"90", u"1 bowl"), u"2").ok());
    ASSERT_TRUE(
        other.add({QDate(2026, 3, 9), 4}, store::makeFoodRecord(u"Steak", u"20", u"0", u"40", u"350", u"8 oz"), u"1")
            .ok());
    writeFoods({{"Peas", "0", "10", "4", "60", "1/2 cup"}});
    start();

    control<QComboBox>("Combo1")->setCurrentText(QStringLiteral("Lunch"));
    EXPECT_EQ(state->mealShown.mealfile(), QStringLiteral("03062026Lunch"));
    EXPECT_TRUE(mealEntries().first().startsWith(QStringLiteral(" 2 Soup")));
    // 90 x 2 = 180 calories.
    EXPECT_EQ(caption("callbl"), QStringLiteral("Cal: 180."));

    auto* calendar = control<ui::MonthCalendar>("MonthView1");
    // Changing the date keeps Lunch, which has no meal on 9 March; showing that empty meal creates
    // no file.
    calendar->clickDate(QDate(2026, 3, 9));
    EXPECT_EQ(control<QLineEdit>("datetxt")->text(), QStringLiteral("03/09/26"));
    EXPECT_EQ(mealEntries(), QStringList{QStringLiteral("(No foods found)")});
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("03092026Lunch"))));

    control<QComboBox>("Combo1")->setCurrentText(QStringLiteral("Dinner"));
    EXPECT_TRUE(mealEntries().first().startsWith(QStringLiteral(" 1 Steak")));
    // Steak's 20 g of fat make 180 of its 350 calories, about 51 %, so LED1 shows.
    EXPECT_TRUE(control("LED1")->isVisible());

    // Adding keeps the date and the slot on show.
    addCurrentFood(QStringLiteral("1"));
    // Peas, the current food, are appended as a second record whose header names Dinner and
    // 03/09/26, not today's Breakfast.
    EXPECT_EQ(fileBytes(QStringLiteral("03092026Dinner")).size(), 416);
    EXPECT_EQ(fileBytes(QStringLiteral("03092026Dinner")).mid(208, 20), QByteArray("Dinner    03/09/26  "));
    EXPECT_EQ(mealEntries().size(), 2);
}

TEST_F(RezeTest, BeforeStartUpEndsTheCalendarIsIgnored)
{
    // start(false) leaves the start-up unfinished, so a calendar click changes neither the date
    // box, the meal list nor the meal shown.
    start(false);
    control<ui::MonthCalendar>("MonthView1")->clickDate(QDate(2026, 3, 9));
    EXPECT_EQ(control<QLineEdit>("datetxt")->text(), QString());
    EXPECT_EQ(control<QListWidget>("List2")->count(), 0);
    EXPECT_EQ(state->mealShown.mealfile(), QString());
}

TEST_F(RezeTest, DateClickHandledInsideAnotherShowsTheLastDate)
{
    // The Egg meal is on 10 March in slot 0, the slot on show after start.
    store::MealStore other(dir.path());
    ASSERT_TRUE(
        other.add({QDate(2026, 3, 10), 0}, store::makeFoodRecord(u"Egg", u"5", u"1", u"6", u"78", u"1 large"), u"1")
            .ok());
    start();
    auto* calendar = control<ui::MonthCalendar>("MonthView1");
    // A second click arrives while the first handler lets pending events run.
    QMetaObject::invokeMethod(
        calendar, [calendar] { calendar->clickDate(QDate(2026, 3, 10)); }, Qt::QueuedConnection);
    calendar->clickDate(QDate(2026, 3, 8));
    // The handler for 8 March runs the queued click for 10 March inside itself; the calendar, the
    // date box and the list must all end on 10 March, the later click, and must not be set back to
    // 8 March when the outer handler finishes.
    EXPECT_EQ(calendar->value(), QDate(2026, 3, 10));
    EXPECT_EQ(control<QLineEdit>("datetxt")->text(), QStringLiteral("03/10/26"));
    EXPECT_TRUE(mealEntries().first().startsWith(QStringLiteral(" 1 Egg")));
}

} // namespace
