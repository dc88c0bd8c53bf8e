// The food entry editor, opened by New food and Edit of the real main window.
#include "rezefixture.h"

#include "dietadd.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

namespace {

// Sorted by name these list as Butter, Cola, Muffin, so Cola is list position 1 but record 3, and
// Butter is record 2.
const std::vector<Food> someFoods = {
    {"Muffin, blueberry", "8", "54", "6", "313", "1 large"},
    {"Butter", "10.25", "0", "0.1", "102", "1 tbsp"},
    {"Cola", "0", "39", "0", "140", "12 fl oz"},
};

// Catches what would open in the browser.
class Browser : public QObject {
    Q_OBJECT
public:
    // Registers this object for web and file URLs, so QDesktopServices::openUrl invokes the open
    // slot by name instead of starting a browser.
    Browser()
    {
        for (const char* scheme : {"https", "http", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    // Removes the handlers so no later call reaches a destroyed object.
    ~Browser() override
    {
        for (const char* scheme : {"https", "http", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    // URLs in the order they were asked to open.
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

class EditorTest : public RezeTest {
protected:
    // Each test starts with someFoods on disk and the main window running.
    void SetUp() override
    {
        writeFoods(someFoods);
        start();
    }
    QLineEdit* box(const char* name) const { return controlOf<QLineEdit>("dietadd", name); }
    bool editorOpen() const { return openWindow("dietadd") != nullptr; }
    // Clears the box and then types key by key, so the box's length limit applies as it does to a
    // person typing.
    void type(const char* name, const QString& text) const
    {
        box(name)->clear();
        QTest::keyClicks(box(name), text);
    }
    // Types every field of a new food.
    void typeFood(const QString& name, const QString& fat, const QString& carb, const QString& prot, const QString& cal,
                  const QString& serving) const
    {
        type("foodtxt", name);
        type("fattxt", fat);
        type("carbtxt", carb);
        type("protxt", prot);
        type("caltxt", cal);
        type("servingtxt", serving);
    }
    QStringList nutrients() const
    {
        return {box("fattxt")->text(), box("carbtxt")->text(), box("protxt")->text(), box("caltxt")->text()};
    }
    // Selects the food in the main list and runs Edit; the test stops here if no editor window
    // opens.
    void edit(const QString& name)
    {
        clickFood(name);
        trigger("editcmd");
        ASSERT_TRUE(editorOpen());
    }
    dietadd* editor() const { return static_cast<dietadd*>(openWindow("dietadd")); }
    // The editor's control that has, or gets when the window is active, the focus.
    QWidget* focused() const { return editor()->focusWidget(); }
};

TEST_F(EditorTest, NewFoodIsAppendedAndTheFirstEntryIsSelectedWhenTheEditorCloses)
{
    trigger("addcmd");
    ASSERT_TRUE(editorOpen());
    // The main window stays disabled while the editor is open and is enabled again when it closes.
    EXPECT_FALSE(window->isEnabled());
    // newfood is 1 while the editor holds a new food and returns to 0 after the save.
    EXPECT_EQ(state->newfood, 1);
    EXPECT_EQ(focused(), box("foodtxt"));
    for (const char* name : {"foodtxt", "fattxt", "carbtxt", "protxt", "caltxt", "servingtxt"})
        EXPECT_EQ(box(name)->text(), QString()) << name;
    // changed() is 0 until a box is typed into, then 1.
    EXPECT_EQ(editor()->changed(), 0);

    typeFood(QStringLiteral("Apple"), QStringLiteral("0.3"), QStringLiteral("25"), QStringLiteral(".5"),
             QStringLiteral("95"), QStringLiteral("1 medium"));
    EXPECT_EQ(editor()->changed(), 1);
    trigger("savecmd", "dietadd");

    EXPECT_FALSE(editorOpen());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(state->foods.foodcount(), 4);
    // Apple is appended as record 4; the list sorts it first, so row 0 is selected and curfood is
    // its record number 4.
    EXPECT_EQ(foodBytes(4), recordBytes({"Apple", "0.3", "25", ".5", "95", "1 medium"}));
    EXPECT_EQ(foodNames().first(), QStringLiteral("Apple"));
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(state->curfood, 4);
    EXPECT_EQ(state->newfood, 0);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(EditorTest, EditWritesOverTheSameRecordAndSelectsTheOldPositionAgain)
{
    edit(QStringLiteral("Cola")); // list position 1, record 3
    EXPECT_EQ(box("foodtxt")->text(), QStringLiteral("Cola"));
    EXPECT_EQ(box("servingtxt")->text(), QStringLiteral("12 fl oz"));
    EXPECT_EQ(editor()->changed(), 0);
    // Each record is 120 bytes, so the file's first 240 bytes are records 1 and 2, which this save
    // must leave alone.
    const QByteArray before = fileBytes(QStringLiteral("reze.dat"));

    type("foodtxt", QStringLiteral("Apple juice"));
    trigger("savecmd", "dietadd");

    const QByteArray after = fileBytes(QStringLiteral("reze.dat"));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.left(240), before.left(240));
    // Record 3 is written over in place and the file keeps its size.
    EXPECT_EQ(foodBytes(3), recordBytes({"Apple juice", "0", "39", "0", "140", "12 fl oz"}));
    // The renamed food sorts first now; the entry at its old position is chosen.
    EXPECT_EQ(foodNames(), (QStringList{"Apple juice", "Butter", "Muffin, blueberry"}));
    // After the rename the list reads Apple juice, Butter, Muffin; the old position 1 now holds
    // Butter, whose record is 2.
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(state->curfood, 2);
}

TEST_F(EditorTest, BoxesHoldTheirLimitsWhenFilledTypedAndSaved)
{
    edit(QStringLiteral("Butter"));
    // The fat box holds 4 characters, so the stored 10.25 shows cut to 10.2, not rounded.
    EXPECT_EQ(box("fattxt")->text(), QStringLiteral("10.2")); // stored 10.25
    EXPECT_EQ(box("protxt")->text(), QStringLiteral("0.1"));
    // Typing 70 characters stops at the name box's 65; the serving box below stops at 34.
    type("foodtxt", QString(70, QLatin1Char('n')));
    EXPECT_EQ(box("foodtxt")->text().size(), 65);
    type("servingtxt", QString(40, QLatin1Char('s')));
    EXPECT_EQ(box("servingtxt")->text().size(), 34);
    trigger("savecmd", "dietadd");
    // The name field is 65 bytes, and fat's 5-byte field follows it; the serving field starts at
    // byte 85 and is 35 bytes, one more than its box.
    EXPECT_EQ(foodBytes(2).left(70), QByteArray(65, 'n') + "10.2 ");
    EXPECT_EQ(foodBytes(2).mid(85), QByteArray(34, 's') + ' ');
}

TEST_F(EditorTest, SaveChecksNameServingAndNutrientsInThatOrder)
{
    trigger("addcmd");
    trigger("savecmd", "dietadd");
    // An empty name is refused first, and the name box gets the focus.
    EXPECT_EQ(lastBox().text, QStringLiteral("Food name required"));
    EXPECT_EQ(lastBox().title, QStringLiteral("reze"));
    EXPECT_EQ(focused(), box("foodtxt"));

    type("foodtxt", QStringLiteral(" ")); // only spaces is a name
    trigger("savecmd", "dietadd");
    EXPECT_EQ(lastBox().text, QStringLiteral("Serving required"));
    EXPECT_EQ(focused(), box("servingtxt"));

    type("servingtxt", QStringLiteral("1 cup"));
    // All four nutrient boxes are blank now, which triggers the question; 360 bytes are still the
    // three records of 120.
    type("fattxt", QStringLiteral("  "));
    trigger("savecmd", "dietadd"); // unscripted: answered No
    EXPECT_EQ(lastBox().text, QStringLiteral("There are no nutrients entered.  Do you really want to save?"));
    EXPECT_EQ(lastBox().title, QStringLiteral("Really?"));
    EXPECT_EQ(lastBox().buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(editorOpen());
    EXPECT_EQ(fileBytes(QStringLiteral("reze.dat")).size(), 360);

    dialogs.answerNext(ui::Answer::Yes);
    trigger("savecmd", "dietadd");
    EXPECT_FALSE(editorOpen());
    EXPECT_EQ(state->foods.foodcount(), 4);
    // The four nutrient fields of 5 bytes each are stored as 20 spaces.
    EXPECT_EQ(foodBytes(4), QByteArray(" ").leftJustified(65, ' ') + QByteArray(20, ' ') +
                                QByteArray("1 cup").leftJustified(35, ' '));
}

TEST_F(EditorTest, CloseAsksOnlyAfterAChangeAndTheWindowManagerCloseDoesTheSame)
{
    edit(QStringLiteral("Butter"));
    // Without a change, Close ends the editor with no question and enables the main window again.
    trigger("quitcmd", "dietadd");
    EXPECT_FALSE(editorOpen());
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(window->isEnabled());

    edit(QStringLiteral("Butter"));
    type("caltxt", QStringLiteral("100"));
    // The close event goes through the same question as Close; No keeps the editor open and the
    // main window disabled.
    editor()->close(); // the window manager's close
    EXPECT_EQ(lastBox().text, QStringLiteral("Quit without saving changes?"));
    EXPECT_EQ(lastBox().title, QStringLiteral("Confirm"));
    EXPECT_TRUE(editorOpen());
    EXPECT_FALSE(window->isEnabled());

    dialogs.answerNext(ui::Answer::Yes);
    editor()->close();
    EXPECT_FALSE(editorOpen());
    EXPECT_TRUE(window->isEnabled());
    // After Yes the editor closes without saving, so Butter's record is as first written.
    EXPECT_EQ(foodBytes(2), recordBytes(someFoods[1]));
}

// Escape is Close, with its question; a held Escape repeats and a repeat
// closes nothing.
TEST_F(EditorTest, EscapeClosesAsCloseDoes)
{
    edit(QStringLiteral("Butter"));
    type("caltxt", QStringLiteral("100"));
    // A key press marked as auto-repeat; the editor ignores it and shows no question.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(box("caltxt"), &held);
    EXPECT_TRUE(dialogs.shown().empty());
    QTest::keyClick(box("caltxt"), Qt::Key_Escape); // unscripted: No
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(lastBox().text, QStringLiteral("Quit without saving changes?"));
    EXPECT_TRUE(editorOpen());

    dialogs.answerNext(ui::Answer::Yes);
    QTest::keyClick(box("caltxt"), Qt::Key_Escape);
    EXPECT_FALSE(editorOpen());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(foodBytes(2), recordBytes(someFoods[1]));
}

// The window manager's close of the main window goes through the editor's
// Close first: No keeps both windows open; after Yes the program ends.
TEST_F(EditorTest, ClosingTheMainWindowAsksTheChangedEditorFirst)
{
    edit(QStringLiteral("Butter"));
    type("caltxt", QStringLiteral("100"));
    window->close(); // unscripted: No
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(lastBox().text, QStringLiteral("Quit without saving changes?"));
    EXPECT_TRUE(editorOpen());
    EXPECT_TRUE(window->isVisible());

    dialogs.answerNext(ui::Answer::Yes);
    // The close must run inside the event loop. The 5-second timer exits with 1, so exec returning
    // 0 shows the program ended by itself after Yes.
    QTimer::singleShot(0, [&] { window->close(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(editorOpen());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(foodBytes(2), recordBytes(someFoods[1]));
}

// Save refuses a nutrient box that holds something other than a number,
// naming the box; nothing is written and the box gets the focus.
TEST_F(EditorTest, SaveRefusesANutrientThatIsNotANumber)
{
    struct Refused {
        const char* box;
        const char* text;
        const char* says;
    };
    // Each row puts bad text in one box; text with a comma gets a hint with the comma turned into
    // a point, as 12,5 to 12.5 and 1,000 to 1.000.
    const Refused refused[] = {
        {"fattxt", "abc", "Fat (g): \"abc\" is not a number."},
        {"carbtxt", "12,5", "Carb (g): \"12,5\" is not a number. Use a point for the decimals, not a comma: 12.5."},
        {"protxt", "1.2.", "Protein (g): \"1.2.\" is not a number."},
        {"caltxt", "9 0", "Calories: \"9 0\" is not a number."},
        {"caltxt", "1,000", "Calories: \"1,000\" is not a number. Use a point for the decimals, not a comma: 1.000."},
    };
    trigger("addcmd");
    typeFood(QStringLiteral("Apple"), QStringLiteral("0.3"), QStringLiteral("25"), QStringLiteral("0.5"),
             QStringLiteral("95"), QStringLiteral("1 medium"));
    for (const Refused& r : refused) {
        // The old text is typed back after each case, so only one box is bad at a time.
        const QString before = box(r.box)->text();
        type(r.box, QString::fromLatin1(r.text));
        // Cleared so the count of 1 covers only this save's message.
        dialogs.clear();
        trigger("savecmd", "dietadd");
        ASSERT_EQ(dialogs.shown().size(), 1u) << r.text;
        EXPECT_TRUE(lastBox().text.startsWith(QString::fromLatin1(r.says))) << lastBox().text.toStdString();
        EXPECT_TRUE(lastBox().text.endsWith(QStringLiteral("The food was not saved."))) << r.text;
        EXPECT_TRUE(editorOpen());
        EXPECT_EQ(focused(), box(r.box)) << r.text;
        // Still 360 bytes: the three records, nothing appended.
        EXPECT_EQ(fileBytes(QStringLiteral("reze.dat")).size(), 360) << r.text;
        type(r.box, before);
    }

    // Empty counts as 0; a point, a sign, an exponent are numbers.
    dialogs.clear();
    typeFood(QStringLiteral("Apple"), QStringLiteral(" "), QStringLiteral("-3"), QStringLiteral(".5"),
             QStringLiteral("1e2"), QStringLiteral("1 medium"));
    trigger("savecmd", "dietadd");
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(editorOpen());
    // Each box is stored as typed, the blank fat as a single space.
    EXPECT_EQ(foodBytes(4), recordBytes({"Apple", " ", "-3", ".5", "1e2", "1 medium"}));
}

// One scaling case: the four nutrient texts to type, the tool box and factor to use, and the texts
// the four boxes must show afterwards.
struct Scaling {
    const char* fat;
    const char* carb;
    const char* prot;
    const char* cal;
    const char* tool; // "multtxt" or "divtxt"
    const char* by;
    QStringList shown;

    // Lets gtest name a failing case by its tool and factor.
    friend void PrintTo(const Scaling& c, std::ostream* os) { *os << c.tool << " by \"" << c.by << '"'; }
};

class ScalingTest : public EditorTest, public testing::WithParamInterface<Scaling> {};

TEST_P(ScalingTest, SetsEachBoxToTheNumberTextCutToTheBox)
{
    const Scaling& c = GetParam();
    trigger("addcmd");
    typeFood(QStringLiteral("Test"), QString::fromLatin1(c.fat), QString::fromLatin1(c.carb),
             QString::fromLatin1(c.prot), QString::fromLatin1(c.cal), QStringLiteral("1 cup"));
    type(c.tool, QString::fromLatin1(c.by));
    // Yes answers the tool's confirmation question, which comes before any box changes.
    dialogs.answerNext(ui::Answer::Yes);
    // multtxt is run by gocmd and divtxt by go2cmd.
    trigger(QByteArray(c.tool) == "multtxt" ? "gocmd" : "go2cmd", "dietadd");
    EXPECT_EQ(nutrients(), c.shown);
    // After a run the factor box is emptied, the serving box gets the focus and the food counts as
    // changed.
    EXPECT_EQ(box(c.tool)->text(), QString());
    EXPECT_EQ(focused(), box("servingtxt"));
    EXPECT_EQ(editor()->changed(), 1);
}

// Results are number text with a leading space for the sign, cut to the box: fat and protein take
// 4 characters, carb and calories 5. So 10/3 shows as " 3.3" and " 3.33", and 100/3 as " 33." and
// " 33.3". A nutrient or factor that isn't a number counts as 0, and -3 times 2 shows as -6 with
// no space.
INSTANTIATE_TEST_SUITE_P(
    Examples, ScalingTest,
    testing::Values(Scaling{"10", "20", "5", "150", "multtxt", "1.5", {" 15", " 30", " 7.5", " 225"}},
                    Scaling{"10", "10", "100", "100", "divtxt", "3", {" 3.3", " 3.33", " 33.", " 33.3"}},
                    Scaling{"10", "20", "5", "150", "multtxt", "x", {" 0", " 0", " 0", " 0"}},
                    Scaling{"", "", "", "", "multtxt", "2", {" 0", " 0", " 0", " 0"}},
                    Scaling{"-3", "1e3", "2", "abc", "multtxt", " 2 ", {"-6", " 2000", " 4", " 0"}},
                    // Tiny results in plain decimal form, cut: they read back as 0.
                    Scaling{"1", "1", "1", "1", "divtxt", "100000", {" .00", " .000", " .00", " .000"}},
                    Scaling{"1", "9999", "1", "5", "multtxt", ".00001", {" .00", " .099", " .00", " .000"}}));

// A result whose whole-number part does not fit its box would be cut to
// another value (1000 to " 100", 1E+15 to " 1E+1"): no box changes.
TEST_F(EditorTest, AResultThatDoesNotFitItsBoxChangesNoBox)
{
    trigger("addcmd");
    typeFood(QStringLiteral("Test"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("5"),
             QStringLiteral("150"), QStringLiteral("1 cup"));
    // Fat 10 times 100 is 1000, which as " 1000" needs 5 characters in a 4-character box; times
    // 1e13 it is 1e14, which the message writes out in full.
    const std::pair<const char*, const char*> cases[] = {
        {"100", "The result for Fat (g), 1000, does not fit the 4 characters of its box. No box was changed."},
        {"1e13", "The result for Fat (g), 100000000000000, does not fit the 4 characters of its box. No box was "
                 "changed."}};
    for (const auto& [by, message] : cases) {
        type("multtxt", QString::fromLatin1(by));
        dialogs.answerNext(ui::Answer::Yes);
        trigger("gocmd", "dietadd");
        EXPECT_EQ(lastBox().text, QString::fromLatin1(message));
        EXPECT_EQ(lastBox().icon, ui::Icon::Warning);
        EXPECT_EQ(nutrients(), (QStringList{"10", "20", "5", "150"}));
        // The factor stays in its box when nothing changed, unlike after a successful run.
        EXPECT_EQ(box("multtxt")->text(), QString::fromLatin1(by));
    }

    // Calories alone: a large product never shows as " 1E+1".
    type("fattxt", QStringLiteral("0"));
    type("carbtxt", QStringLiteral("0"));
    type("protxt", QStringLiteral("0"));
    type("caltxt", QStringLiteral("10"));
    // 10 divided by 1e-14 is 1e15, sixteen digits for a 5-character calorie box.
    type("divtxt", QStringLiteral("1e-14"));
    dialogs.answerNext(ui::Answer::Yes);
    trigger("go2cmd", "dietadd");
    EXPECT_TRUE(lastBox().text.startsWith(QStringLiteral("The result for Calories, 1000000000000000, ")))
        << lastBox().text.toStdString();
    EXPECT_EQ(nutrients(), (QStringList{"0", "0", "0", "10"}));
}

// Only 0 is refused as a divisor: a negative one divides.
INSTANTIATE_TEST_SUITE_P(NegativeDivisor, ScalingTest,
                         testing::Values(Scaling{
                             "10", "20", "5", "150", "divtxt", "-2", {"-5", "-10", "-2.5", "-75"}}));

TEST_F(EditorTest, TheQuestionsOfBothToolsAndADivisorOfZeroIsRefused)
{
    trigger("addcmd");
    typeFood(QStringLiteral("Test"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("5"),
             QStringLiteral("150"), QStringLiteral("1 cup"));
    // Spaces around the factor are trimmed, and the question shows 2.
    type("multtxt", QStringLiteral(" 2 "));
    trigger("gocmd", "dietadd"); // answered No
    // The multiply question breaks its line with CR LF and a leading space, the divide question
    // below with LF alone.
    EXPECT_EQ(lastBox().text, QStringLiteral("Are you sure you want to multiply all nutrients by 2?\r\n"
                                             " (If so, be sure your serving size matches!)"));
    EXPECT_EQ(lastBox().title, QStringLiteral("Confirm"));
    EXPECT_EQ(nutrients(), (QStringList{"10", "20", "5", "150"}));
    EXPECT_EQ(box("multtxt")->text(), QStringLiteral(" 2 "));

    type("divtxt", QStringLiteral("4"));
    trigger("go2cmd", "dietadd");
    EXPECT_EQ(lastBox().text, QStringLiteral("Are you sure you want to divide all nutrients by 4?\n"
                                             "(If so, be sure your serving size matches!)"));

    // Zero, text that isn't a number, and zero written with spaces and decimals are all refused
    // with an OK box and no change.
    for (const char* divisor : {"0", "abc", " 0.00 "}) {
        dialogs.clear();
        type("divtxt", QString::fromLatin1(divisor));
        trigger("go2cmd", "dietadd");
        ASSERT_EQ(dialogs.shown().size(), 1u) << divisor;
        EXPECT_EQ(lastBox().buttons, ui::Buttons::Ok);
        EXPECT_TRUE(lastBox().text.startsWith(QStringLiteral("Cannot divide by "))) << lastBox().text.toStdString();
        EXPECT_EQ(nutrients(), (QStringList{"10", "20", "5", "150"}));
    }

    dialogs.clear();
    // Blank factor boxes make both commands do nothing, not even ask.
    type("multtxt", QStringLiteral("  "));
    type("divtxt", QString());
    trigger("gocmd", "dietadd");
    trigger("go2cmd", "dietadd");
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(EditorTest, LinkButtonsOpenTheirPagesInTheBrowser)
{
    Browser browser;
    trigger("addcmd");
    trigger("SSCommand2", "dietadd");
    trigger("SSCommand1", "dietadd");
    // The Browser records each page in click order: SSCommand2 opens the food-labels page, then
    // SSCommand1 the food-analyses page.
    EXPECT_EQ(browser.opened, (QList<QUrl>{dietadd::foodLabelsPage(), dietadd::foodAnalysesPage()}));
    EXPECT_EQ(dietadd::foodLabelsPage().host(), QStringLiteral("www.fda.gov"));
    EXPECT_EQ(controlOf<QWidget>("dietadd", "mathframe")->toolTip(),
              QStringLiteral("Change nutrients to match a new serving size "));
}

TEST_F(EditorTest, EveryBoxIsNamedByItsLabel)
{
    trigger("addcmd");
    const std::pair<const char*, const char*> named[] = {
        {"foodtxt", "Food"},    {"fattxt", "Fat (g)"},          {"carbtxt", "Carb (g)"},     {"protxt", "Protein (g)"},
        {"caltxt", "Calories"}, {"servingtxt", "Serving size"}, {"multtxt", "Multiply by:"}, {"divtxt", "Divide by:"}};
    // Each box's accessible name is its label's text.
    for (const auto& [name, label] : named)
        EXPECT_EQ(box(name)->accessibleName(), QString::fromLatin1(label)) << name;
}

// Another program deletes a food before the one being edited: Save finds the
// food where it is now instead of writing over its old record number.
TEST_F(EditorTest, SaveWritesTheEditedFoodWhereverAnotherProgramMovedIt)
{
    edit(QStringLiteral("Cola")); // record 3
    // A second FoodDatabase on the same file acts as the other program.
    store::FoodDatabase other;
    ASSERT_TRUE(other.open(path(QStringLiteral("reze.dat"))).ok());
    // Deleting record 1 moves Cola from record 3 to record 2.
    ASSERT_TRUE(other.deleteFood(1).ok()); // the muffin

    type("caltxt", QStringLiteral("150"));
    trigger("savecmd", "dietadd");
    EXPECT_FALSE(editorOpen());
    // The file now holds two records, Butter and the saved Cola, with nothing written at Cola's
    // old record 3.
    EXPECT_EQ(fileBytes(QStringLiteral("reze.dat")),
              recordBytes(someFoods[1]) + recordBytes({"Cola", "0", "39", "0", "150", "12 fl oz"}));
    EXPECT_EQ(foodNames(), (QStringList{"Butter", "Cola"}));

    // Deleted meanwhile: nothing is written and the editor says why.
    edit(QStringLiteral("Cola"));
    // Cola, now record 2, is deleted, leaving only Butter, so the save finds no match.
    ASSERT_TRUE(other.deleteFood(2).ok());
    type("caltxt", QStringLiteral("99"));
    trigger("savecmd", "dietadd");
    EXPECT_TRUE(editorOpen());
    EXPECT_TRUE(lastBox().text.contains(QStringLiteral("changed or deleted by another program")));
    EXPECT_TRUE(lastBox().text.endsWith(QStringLiteral("\r\n\r\nThe food was not saved.")))
        << lastBox().text.toStdString();
    EXPECT_EQ(fileBytes(QStringLiteral("reze.dat")), recordBytes(someFoods[1]));
}

} // namespace

#include "editor_test.moc"
