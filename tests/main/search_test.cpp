// The two searches of the food list, their Clr and Go rules, the Help texts,
// the analysis of a clicked food and the double click.
#include "rezefixture.h"

#include <QAbstractItemModelTester>

#include <QTest>

#include <string>
#include <vector>

namespace {

// Eight foods chosen so the two searches disagree. Two names begin with "blue" in different case,
// and "Muffin, blueberry" only contains it. The two ham burgers differ by one space. Two names
// hold "cheese", and " Chili" is stored with a leading space.
class SearchTest : public RezeTest {
protected:
    void SetUp() override
    {
        // Records are numbered in this order from 1: Blueberries is 1, BLUEFISH 2 and Hamburger 4.
        // The tests check curfood against these numbers. Hamburger's fat "3    " keeps its
        // trailing spaces, so the analysis can be checked for showing fields exactly as stored.
        writeFoods({{"Blueberries", "0.5", "21", "1", "84", "1 cup"},
                    {"BLUEFISH", "5", "0", "26", "159", "3 oz"},
                    {"Muffin, blueberry", "8", "54", "6", "313", "1 large"},
                    {"Hamburger", "3    ", "20", "3", "120", "1 sandwich"},
                    {"Ham burger patty", "9", "0", "20", "200", "1 patty"},
                    {"Cheese, cheddar", "9", "0.4", "7", "113", "1 oz"},
                    {"Chicken, cheese filled", "12", "3", "25", "240", "1 piece"},
                    {" Chili", "6", "20", "12", "200", "1 cup"}});
        // start() also runs form_load, so each test begins with all eight foods listed and nothing
        // typed.
        start();
    }
    // "searchtxt" filters as its text changes, while "Text2" holds the string term that only Go
    // applies.
    QLineEdit* incremental() const { return control<QLineEdit>("searchtxt"); }
    QLineEdit* string() const { return control<QLineEdit>("Text2"); }
    // Sets the string term and presses Go in one step, because typing into Text2 alone changes
    // nothing.
    void stringSearch(const char* text)
    {
        string()->setText(QString::fromLatin1(text));
        click("gocmd");
    }
    static QStringList names(std::initializer_list<const char*> list)
    {
        QStringList out;
        for (const char* name : list)
            out << QString::fromLatin1(name);
        return out;
    }
};

TEST_F(SearchTest, IncrementalSearchKeepsNamesThatBeginWithTheTerm)
{
    // Each case gives the typed text and the names listed, in list order. Surrounding spaces and
    // case are ignored. "chi" misses " Chili" because the prefix is compared from the stored first
    // character. A term longer than the name width matches nothing. The empty term lists all
    // eight: the stored space puts Chili ahead of the B names, and "Ham burger patty" sorts before
    // "Hamburger".
    const struct {
        const char* typed;
        QStringList listed;
    } cases[] = {
        {"blu", names({"Blueberries", "BLUEFISH"})},
        {"  blu  ", names({"Blueberries", "BLUEFISH"})},
        {"BLUEF", names({"BLUEFISH"})},
        {"chi", names({"Chicken, cheese filled"})}, // a leading space is never matched
        {"ham b", names({"Ham burger patty"})},
        {"blueberries and a name far longer than sixty-five characters in all", {}},
        {"", names({"Chili", "Blueberries", "BLUEFISH", "Cheese, cheddar", "Chicken, cheese filled", "Ham burger patty",
                    "Hamburger", "Muffin, blueberry"})},
    };
    // Each case replaces the box text rather than adding to it, so the cases do not build on one
    // another.
    for (const auto& c : cases) {
        incremental()->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(foodNames(), c.listed) << c.typed;
    }
}

// Real key events check that the list is rebuilt on every keystroke, not only on setText. "h"
// gives the two ham entries, and Backspace to empty restores all eight. "bluef" leaves BLUEFISH,
// and backing off to "blue" brings Blueberries back but not the muffin, which only contains the
// term.
TEST_F(SearchTest, EveryKeystrokeNarrowsTheList)
{
    incremental()->setFocus();
    QTest::keyClick(incremental(), Qt::Key_H);
    EXPECT_EQ(foodNames(), names({"Ham burger patty", "Hamburger"}));
    QTest::keyClick(incremental(), Qt::Key_Backspace);
    EXPECT_EQ(foodNames().size(), 8);
    QTest::keyClicks(incremental(), QStringLiteral("bluef"));
    EXPECT_EQ(foodNames(), names({"BLUEFISH"}));
    QTest::keyClick(incremental(), Qt::Key_Backspace);
    EXPECT_EQ(foodNames(), names({"Blueberries", "BLUEFISH"}));
}

// "urge" lies inside both burger names, so it is a substring match no prefix search would make.
// The term is kept in state upper-cased, as "URGE".
TEST_F(SearchTest, StringSearchTakesEffectOnGo)
{
    string()->setText(QStringLiteral("urge"));
    EXPECT_EQ(foodNames().size(), 8);
    click("gocmd");
    EXPECT_EQ(foodNames(), names({"Ham burger patty", "Hamburger"}));
    EXPECT_EQ(state->strterm, QStringLiteral("URGE"));

    // Each space-separated word must appear somewhere in the name, in any order, and extra spaces
    // between words change nothing. "patty ham" drops Hamburger because it has no "patty".
    stringSearch("ham burger"); // words in any order
    EXPECT_EQ(foodNames(), names({"Ham burger patty", "Hamburger"}));
    stringSearch("burger  ham");
    EXPECT_EQ(foodNames(), names({"Ham burger patty", "Hamburger"}));
    stringSearch("patty ham");
    EXPECT_EQ(foodNames(), names({"Ham burger patty"}));

    stringSearch("chili");
    EXPECT_EQ(foodNames(), names({"Chili"})); // found though stored with a leading space
}

// Return in the string box runs Go because gocmd is the window's default button, checked at the
// end of this file.
TEST_F(SearchTest, EnterInASearchBoxRunsGo)
{
    string()->setFocus();
    string()->setText(QStringLiteral("fish"));
    QTest::keyClick(string(), Qt::Key_Return);
    EXPECT_EQ(foodNames(), names({"BLUEFISH"}));
}

// When a button has focus, Return presses that button instead. Here Clr empties Text2 and its
// filter, so all eight foods return.
TEST_F(SearchTest, EnterOnAFocusedButtonPressesThatButtonNotGo)
{
    stringSearch("fish");
    auto* clear = control<QPushButton>("clearcmd");
    clear->setFocus();
    QTest::keyClick(clear, Qt::Key_Return);
    EXPECT_EQ(string()->text(), QString());
    EXPECT_EQ(foodNames().size(), 8);
}

// The filters combine: names that begin with "ch" and contain "cheese". Chili begins with "ch" but
// holds no "cheese", so it is left out.
TEST_F(SearchTest, BothFiltersApplyAndEachClrLeavesTheOther)
{
    incremental()->setText(QStringLiteral("ch"));
    stringSearch("cheese");
    EXPECT_EQ(foodNames(), names({"Cheese, cheddar", "Chicken, cheese filled"}));

    // Clearing the incremental box keeps the string filter active and puts the focus back in the
    // emptied box.
    click("clearincrcmd");
    EXPECT_EQ(incremental()->text(), QString());
    EXPECT_EQ(window->focusWidget(), incremental());
    EXPECT_EQ(foodNames(), names({"Cheese, cheddar", "Chicken, cheese filled"}));

    // Clearing the string box empties strterm and rebuilds with only the prefix "chi". That leaves
    // Chicken but not " Chili", whose stored space fails the prefix.
    incremental()->setText(QStringLiteral("chi"));
    click("clearcmd");
    EXPECT_EQ(string()->text(), QString());
    EXPECT_EQ(window->focusWidget(), string());
    EXPECT_EQ(state->strterm, QString());
    EXPECT_EQ(foodNames(), names({"Chicken, cheese filled"}));
}

// Go with an emptied box keeps the old "fish" result. The next rebuild, caused by typing "b", runs
// with the empty string term, so Blueberries reappears.
TEST_F(SearchTest, AnEmptiedStringTakesEffectOnlyAtTheNextRebuild)
{
    stringSearch("fish");
    string()->clear();
    click("gocmd");
    EXPECT_EQ(foodNames(), names({"BLUEFISH"}));
    incremental()->setText(QStringLiteral("b"));
    EXPECT_EQ(foodNames(), names({"Blueberries", "BLUEFISH"}));
}

// Clicking Hamburger makes record 4 current. Each value shows in five characters, and its fat
// appears exactly as the stored "3    ".
TEST_F(SearchTest, ClickingAFoodMakesItCurrentAndShowsItsFieldsAsStored)
{
    clickFood(QStringLiteral("Hamburger"));
    EXPECT_EQ(state->curfood, 4);
    EXPECT_EQ(control<QPlainTextEdit>("Text1")->toPlainText(),
              QStringLiteral("         Fat(g): 3    \n     Carbs(g): 20   \n   Protein(g): 3    \n"
                             "      Calories: 120  "));

    // A search that still lists it keeps it current and highlighted.
    incremental()->setText(QStringLiteral("ham"));
    // Fatal here because the row checks below rely on this order, with Hamburger as row 1.
    ASSERT_EQ(foodNames(), names({"Ham burger patty", "Hamburger"}));
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(state->curfood, 4);
    EXPECT_TRUE(control<QPlainTextEdit>("Text1")->toPlainText().startsWith(QStringLiteral("         Fat(g): 3    ")));
}

// "blu" hides Hamburger, so no food stays current (curfood 0). Focusing the list by Tab chooses
// nothing, but Down then Up lands on row 0, Blueberries, record 1.
TEST_F(SearchTest, TabbingIntoTheRebuiltListChoosesNoFoodButAKeyDoes)
{
    clickFood(QStringLiteral("Hamburger"));
    incremental()->setText(QStringLiteral("blu"));
    auto* list = control<QListView>("List1");
    list->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(state->curfood, 0); // the search hid the hamburger

    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->currentIndex().row(), 0);
    EXPECT_EQ(state->curfood, 1);
    EXPECT_TRUE(control<QPlainTextEdit>("Text1")->toPlainText().startsWith(QStringLiteral("         Fat(g): 0.5")));
}

TEST_F(SearchTest, MouseClickAndDoubleClickOnAnEntry)
{
    auto* list = control<QListView>("List1");
    // In the full sorted list, row 0 is Chili and row 1 is Blueberries, so row 2 is BLUEFISH,
    // record 2.
    const QRect second = list->visualRect(list->model()->index(2, 0)); // BLUEFISH
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(state->curfood, 2);

    // The scripted answer "2" becomes the servings asked for by the Add To Meal box that the
    // double click opens. The new meal entry therefore starts " 2 BLUEFISH".
    dialogs.typeNext(QStringLiteral("2"));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().front().title, QStringLiteral("Add To Meal"));
    EXPECT_TRUE(mealEntries().first().startsWith(QStringLiteral(" 2 BLUEFISH")));
}

TEST_F(SearchTest, HelpTextsToTheCharacter)
{
    // Both help boxes share this opening and the closing below and differ only in the middle
    // paragraph. They are compared character for character, CRLF breaks and the space after
    // "'blueberry'," included.
    const QString introduction = QStringLiteral("The search boxes provide an efficient way to\r\n"
                                                "locate a food without muddling through\r\n"
                                                "categories and sub-lists looking for the\r\n"
                                                "needle in the haystack.\r\n\r\n");
    const QString closing = QStringLiteral("The 'Clr' buttons erase the search text and\r\n"
                                           "put you back into the box to type another\r\n"
                                           "search term if you wish.\r\n\r\n"
                                           "Searches are not case sensitive.  It makes no\r\n"
                                           "difference if you type in upper or lower case.\r\n\r\n");

    click("helpsearch2cmd");
    EXPECT_EQ(lastBox().title, QStringLiteral("Incremental search..."));
    EXPECT_EQ(lastBox().text, introduction +
                                  QStringLiteral("The INCREMENTAL SEARCH will limit the list to\r\n"
                                                 "only foods that BEGIN with what you have typed.\r\n"
                                                 "For example, 'blu' will list 'blueberry', \r\n"
                                                 "'bluefish' and so on.\r\n\r\n") +
                                  closing);
    EXPECT_EQ(lastBox().buttons, ui::Buttons::Ok);
    EXPECT_EQ(lastBox().icon, ui::Icon::None);

    click("helpsearchcmd");
    EXPECT_EQ(lastBox().title, QStringLiteral("String Search..."));
    EXPECT_EQ(lastBox().text, introduction +
                                  QStringLiteral("The STRING SEARCH will find all foods\r\n"
                                                 "that contain the text you have typed.  For\r\n"
                                                 "example, any of the following will find\r\n"
                                                 "'hamburger':  'ham', 'burg', 'burger','urge'\r\n"
                                                 "'ambu' and so on.\r\n\r\n") +
                                  closing);
}

// The list's Base colour is checked against the palette's ToolTipBase rather than a fixed colour,
// so it follows the desktop theme.
TEST_F(SearchTest, TheFoodListLooksAsDrawn)
{
    auto* list = control<QListView>("List1");
    EXPECT_EQ(list->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(list->font().pointSizeF(), 9.0);
    EXPECT_EQ(list->palette().color(QPalette::Text), QColor(0, 64, 0));
    EXPECT_EQ(list->palette().color(QPalette::Base), QPalette().color(QPalette::ToolTipBase));
    EXPECT_EQ(control<QPushButton>("gocmd")->isDefault(), true);
    EXPECT_EQ(control<QLabel>("fatlbl")->palette().color(QPalette::WindowText), QColor(0, 64, 0));
    EXPECT_EQ(control<QPlainTextEdit>("Text1")->palette().color(QPalette::Base), QColor(192, 192, 192));
}

} // namespace

namespace {

// The food list model keeps Qt's model rules through rebuilds, searches and
// changes of the food database.
TEST_F(RezeTest, TheFoodListModelKeepsTheModelRules)
{
    // With only two foods, "b" lists just Bread and "pp" just Apple, so every step below changes
    // the row count the tester watches.
    writeFoods({{"Apple", "0", "25", "0", "95", "1 medium"}, {"Bread", "1", "13", "3", "75", "1 slice"}});
    start();
    // Fatal mode stops the test at the first broken model rule during the rebuilds that follow.
    QAbstractItemModelTester tester(control<QListView>("List1")->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    control<QLineEdit>("searchtxt")->setText(QStringLiteral("b"));
    control<QLineEdit>("searchtxt")->clear();
    control<QLineEdit>("Text2")->setText(QStringLiteral("pp"));
    click("gocmd");
    click("clearcmd");
    // After both clears, both foods are listed again.
    EXPECT_EQ(foodEntries().size(), 2);
}

// A list far longer than the rows the view lays out at once: a search that
// keeps the current food listed scrolls to it, wherever it lies.
TEST_F(RezeTest, ASearchKeepsTheCurrentFoodInViewAnywhereInALongList)
{
    // Names run "Food 10000" to "Food 12999". Every name begins with "f", so the search below
    // keeps every row, and the current row keeps its number.
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i)
        names.push_back("Food " + std::to_string(10000 + i));
    std::vector<Food> foods;
    // Food holds c_str() pointers into names, which is complete before this loop and lives until
    // writeFoods has run, so the pointers stay valid.
    for (const std::string& name : names)
        foods.push_back({name.c_str(), "1", "2", "3", "4", "1 oz"});
    writeFoods(foods);
    start();
    auto* list = control<QListView>("List1");
    // Row 20 lies near the top, and row 2500 lies far past the rows laid out at first.
    for (int row : {20, 2500}) {
        list->setCurrentIndex(list->model()->index(row, 0));
        control<QLineEdit>("searchtxt")->setText(QStringLiteral("f"));
        // processEvents lets any scroll made after the rebuild take effect before visualRect is
        // checked against the viewport.
        QCoreApplication::processEvents();
        ASSERT_EQ(list->currentIndex().row(), row);
        EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(list->currentIndex()))) << row;
        // Clearing restores the full list before the next row is made current.
        control<QLineEdit>("searchtxt")->clear();
    }
}

} // namespace
