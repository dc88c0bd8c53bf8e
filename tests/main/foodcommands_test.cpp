// The food list commands of the main window: Edit and Delete, Save as food
// list entry, Nutrients and Website, and foods changed by another program.
#include "rezefixture.h"

#include "store/fooddatabase.h"

#include "ui/helpviewer.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QSettings>
#include <QTest>
#include <QTextBrowser>

namespace {

// Sorted: Apple, Bread, Cheese, Dates, Eggs, Figs.
const std::vector<Food> sixFoods = {
    {"Eggs", "5", "0.6", "6", "78", "1 large"},  {"Bread", "1", "13", "3", "75", "1 slice"},
    {"Figs", "0.2", "10", "0.3", "37", "1 fig"}, {"Apple", "0.3", "25", "0.5", "95", "1 medium"},
    {"Dates", "0", "18", "0.2", "66", "1 date"}, {"Cheese", "9", "0.4", "7", "113", "1 oz"},
};

// Adds to the shared fixture one helper that answers the Delete command's confirmation box.
class FoodCommandsTest : public RezeTest {
protected:
    void askToDelete(ui::Answer answer)
    {
        // The answer is queued before the command runs, because the confirmation is asked for
        // while deletecmd is handled; queued afterwards, it would meet no box.
        dialogs.answerNext(answer);
        trigger("deletecmd");
    }
};

// Each command explains itself in a box of its own and does nothing more: Edit opens no dietadd
// window, and two boxes in all show that Delete asked for no confirmation.
TEST_F(FoodCommandsTest, EditAndDeleteWithoutACurrentFoodSayWhy)
{
    start(); // an empty database: nothing is current
    trigger("editcmd");
    EXPECT_EQ(lastBox().text, QStringLiteral("Select an item to edit."));
    EXPECT_EQ(lastBox().title, QStringLiteral("reze"));
    EXPECT_EQ(openWindow("dietadd"), nullptr);
    trigger("deletecmd");
    EXPECT_EQ(lastBox().text, QStringLiteral("No item selected!"));
    EXPECT_EQ(lastBox().title, QStringLiteral("Oops!"));
    EXPECT_EQ(dialogs.shown().size(), 2u);
}

// In sorted order Eggs is row 4, yet it is the first record of the file, so the rewrite must keep
// the other records in file order, not list order.
TEST_F(FoodCommandsTest, DeleteRewritesTheFileWithoutTheRecordAndSelectsTheNextEntry)
{
    writeFoods(sixFoods);
    start();
    clickFood(QStringLiteral("Eggs")); // list position 4, record 1
    askToDelete(ui::Answer::Yes);
    EXPECT_EQ(lastBox().text, QStringLiteral("Delete selected item?"));
    EXPECT_EQ(lastBox().title, QStringLiteral("Confirm"));
    EXPECT_EQ(lastBox().buttons, ui::Buttons::YesNo);

    QByteArray expected;
    // Skipping only sixFoods[0] builds the expected file as the five records after Eggs, in the
    // order they were written.
    for (std::size_t i = 1; i < sixFoods.size(); ++i)
        expected += recordBytes(sixFoods[i]);
    EXPECT_EQ(fileBytes(QStringLiteral("reze.dat")), expected);
    EXPECT_EQ(state->foods.foodcount(), 5);
    // The entry that is fifth now is chosen and analysed.
    EXPECT_EQ(selectedRow(), 4);
    EXPECT_EQ(foodNames()[4], QStringLiteral("Figs"));
    EXPECT_EQ(state->curfood, 2); // Figs, record 3 before
    // The analysis box shows Figs' fat of 0.2, so the newly chosen entry is analysed and not only
    // highlighted.
    EXPECT_TRUE(control<QPlainTextEdit>("Text1")->toPlainText().contains(QStringLiteral("0.2")));
    // After a deletion the list position goes back to 0.
    EXPECT_EQ(state->listpos, 0);
}

// No leaves the file byte for byte and the state as it was; listpos is set by hand to 3 to show
// that No keeps it, and curfood 2 is Bread, the second record.
TEST_F(FoodCommandsTest, DeleteAnsweredNoChangesNothing)
{
    writeFoods(sixFoods);
    start();
    clickFood(QStringLiteral("Bread"));
    state->listpos = 3;
    const QByteArray before = fileBytes(QStringLiteral("reze.dat"));
    askToDelete(ui::Answer::No);
    EXPECT_EQ(fileBytes(QStringLiteral("reze.dat")), before);
    EXPECT_EQ(state->listpos, 3);
    EXPECT_EQ(state->curfood, 2);
}

// The last entry of the list leaves nothing selected; the deleted food's
// number then names another food or none, so Delete must not act on it.
TEST_F(FoodCommandsTest, AfterDeletingTheLastEntryNothingIsCurrent)
{
    writeFoods(sixFoods);
    start();
    clickFood(QStringLiteral("Figs")); // last in the list, record 3
    askToDelete(ui::Answer::Yes);
    // Five entries remain in rows 0 to 4, so no row follows the deleted one: nothing is selected
    // and curfood drops to 0.
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_EQ(state->curfood, 0);
    const QByteArray after = fileBytes(QStringLiteral("reze.dat"));
    // Clearing the shown boxes lets lastBox see only what the second Delete shows.
    dialogs.clear();
    trigger("deletecmd");
    EXPECT_EQ(lastBox().text, QStringLiteral("No item selected!"));
    EXPECT_EQ(fileBytes(QStringLiteral("reze.dat")), after);
    // Each food record takes 120 bytes, so the count kept in memory must equal the file's size
    // divided by 120; the refused Delete changed neither.
    EXPECT_EQ(state->foods.foodcount(), int(after.size() / 120));
}

// No food is clicked, so the Yes deletes the one food that start left current, leaving a file of
// zero bytes and an empty list.
TEST_F(FoodCommandsTest, DeletingTheOnlyFoodEmptiesFileAndList)
{
    writeFoods({sixFoods[0]});
    start();
    askToDelete(ui::Answer::Yes);
    EXPECT_EQ(fileBytes(QStringLiteral("reze.dat")).size(), 0);
    EXPECT_TRUE(foodEntries().isEmpty());
    EXPECT_EQ(selectedRow(), -1);
}

// Builds a meal of two Jam and one Toast, giving totals of 25 fat, 53 carbs, 3 protein and 275
// calories; the setup's boxes are cleared so that each test counts only its own.
class SaveAsFoodTest : public FoodCommandsTest {
protected:
    void SetUp() override
    {
        writeFoods({{"Jam", "10", "20", "0", "100", "1 tbsp"}, {"Toast", "5", "13", "3", "75", "1 slice"}});
        start();
        clickFood(QStringLiteral("Jam"));
        addCurrentFood(QStringLiteral("2"));
        clickFood(QStringLiteral("Toast"));
        addCurrentFood(QStringLiteral("1"));
        dialogs.clear();
    }
};

// Two inputs, the name and then the servings, plus one confirmation message make the three boxes;
// the servings box offers 1, while the name box offers nothing.
TEST_F(SaveAsFoodTest, AppendsTheMealDividedByTheServingsUncut)
{
    dialogs.typeNext(QStringLiteral("My breakfast"));
    dialogs.typeNext(QStringLiteral("5"));
    trigger("saveasfoodcmd");
    ASSERT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(dialogs.shown()[0].kind, ui::ScriptedDialogs::Kind::Input);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Enter a name for this entry"));
    EXPECT_EQ(dialogs.shown()[0].defaultAnswer, QString());
    EXPECT_EQ(dialogs.shown()[1].text, QStringLiteral("How many servings will this provide?"));
    EXPECT_EQ(dialogs.shown()[1].defaultAnswer, QStringLiteral("1"));
    EXPECT_EQ(dialogs.shown()[1].title, QStringLiteral("reze"));
    EXPECT_EQ(lastBox().text, QStringLiteral("My breakfast entered in foods database."));

    // Totals 25, 53, 3, 275 over 5 servings.
    EXPECT_EQ(state->foods.foodcount(), 3);
    // Each total is divided by 5: 25/5 = 5, 53/5 = 10.6, 3/5 = .6 and 275/5 = 55. The new food
    // becomes record 3 with "1 serving" as its size, and each number keeps a leading space.
    EXPECT_EQ(foodBytes(3), recordBytes({"My breakfast", " 5", " 10.6", " .6", " 55", "1 serving"}));
    EXPECT_TRUE(foodNames().contains(QStringLiteral("My breakfast")));
    EXPECT_EQ(state->curfood, 2); // Toast stays current
}

// The name is stored with its spaces, and " 3 " is accepted as 3 servings.
TEST_F(SaveAsFoodTest, ThirdsAreCutNotRounded)
{
    dialogs.typeNext(QStringLiteral("  Spaced "));
    dialogs.typeNext(QStringLiteral(" 3 "));
    trigger("saveasfoodcmd");
    // Per serving, 25/3 = 8.333..., 53/3 = 17.666... and 275/3 = 91.666... keep only what fits
    // five characters with the leading space: " 8.33", " 17.6" and " 91.6", so 17.666... is not
    // rounded up to 17.7.
    EXPECT_EQ(foodBytes(3), recordBytes({"  Spaced ", " 8.33", " 17.6", " 1", " 91.6", "1 serving"}));
}

// Per serving, values are written in plain decimal form before the cut: a
// tiny one reads back as 0, never as the leading digits of an exponent form.
TEST_F(SaveAsFoodTest, TinyValuesAreWrittenAsPlainDecimalsAndHugeOnesRefused)
{
    dialogs.typeNext(QStringLiteral("Crumb"));
    dialogs.typeNext(QStringLiteral("100000"));
    trigger("saveasfoodcmd");
    // 25/100000 = .00025 and 275/100000 = .00275 keep only their first digits after the point: "
    // .000" and " .002".
    EXPECT_EQ(foodBytes(3), recordBytes({"Crumb", " .000", " .000", " .000", " .002", "1 serving"}));

    // 25 g of fat over a ten-thousandth of a serving: 250000 g.
    const QByteArray before = fileBytes(QStringLiteral("reze.dat"));
    dialogs.clear();
    dialogs.typeNext(QStringLiteral("Feast"));
    dialogs.typeNext(QStringLiteral(".0001"));
    trigger("saveasfoodcmd");
    // The refusal is the third box, after the two inputs, and it leaves both the file and the
    // count of three foods (Crumb included) untouched.
    ASSERT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(lastBox().text, QStringLiteral("One serving's fat (250000) does not fit the 5 characters of its field; "
                                             "nothing was saved. Enter a larger number of servings."));
    EXPECT_EQ(fileBytes(QStringLiteral("reze.dat")), before);
    EXPECT_EQ(state->foods.foodcount(), 3);
}

TEST_F(SaveAsFoodTest, CancelledNameOrRefusedServingsWriteNothing)
{
    const QByteArray before = fileBytes(QStringLiteral("reze.dat"));
    trigger("saveasfoodcmd"); // the name box cancelled
    // With no answer queued the name box is cancelled, and no servings box follows it.
    EXPECT_EQ(dialogs.shown().size(), 1u);

    // Each refused answer still shows the name and servings boxes, then a message that the
    // servings must be greater than 0; the file stays as it was.
    for (const char* servings : {"", "abc", "0", "-2", "2 cups"}) {
        dialogs.clear();
        dialogs.typeNext(QStringLiteral("Meal"));
        dialogs.typeNext(QString::fromLatin1(servings));
        trigger("saveasfoodcmd");
        ASSERT_EQ(dialogs.shown().size(), 3u) << servings;
        EXPECT_EQ(lastBox().kind, ui::ScriptedDialogs::Kind::Message);
        EXPECT_TRUE(lastBox().text.contains(QStringLiteral("greater than 0"))) << lastBox().text.toStdString();
        EXPECT_EQ(fileBytes(QStringLiteral("reze.dat")), before) << servings;
    }
}

// No food has been added to the meal, so Save as food asks for nothing, not even a name.
TEST_F(FoodCommandsTest, SaveAsFoodOnAnEmptyMealAsksNothing)
{
    writeFoods(sixFoods);
    start();
    trigger("saveasfoodcmd");
    EXPECT_TRUE(dialogs.shown().empty());
}

// The facts open as a top-level window while the main window stays enabled, so the viewer does not
// block the main window.
TEST_F(FoodCommandsTest, NutrientsShowsTheFactsInAWindowOfItsOwn)
{
    start();
    trigger("nuteinfocmd");
    auto* viewer = window->findChild<ui::HelpViewer*>();
    EXPECT_EQ(viewer, nullptr); // a window of its own, not a child
    QWidget* facts = openWindow("HelpViewer");
    ASSERT_NE(facts, nullptr);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(facts->windowTitle(), QStringLiteral("Nutrient facts"));
    const QString text = facts->findChild<QTextBrowser*>()->toPlainText();
    // The text must name the four nutrients and both of the limits it warns about.
    for (const char* fact :
         {"Fat", "Carbohydrate", "Protein", "Calories", "more than 30 percent", "more than 60 grams"})
        EXPECT_TRUE(text.contains(QLatin1String(fact))) << fact;
    facts->close();
    EXPECT_EQ(openWindow("HelpViewer"), nullptr);

    // Escape closes it too, but a held one that repeats does not.
    trigger("nuteinfocmd");
    facts = openWindow("HelpViewer");
    ASSERT_NE(facts, nullptr);
    // The last argument marks the key press as an auto-repeat, which the viewer ignores; the plain
    // key click that follows closes it.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(facts->findChild<QTextBrowser*>(), &held);
    EXPECT_NE(openWindow("HelpViewer"), nullptr);
    QTest::keyClick(facts->findChild<QTextBrowser*>(), Qt::Key_Escape);
    EXPECT_EQ(openWindow("HelpViewer"), nullptr);
}

// Enter presses the focused button; a held Enter repeats, and the repeats
// press nothing: one held key deletes one food at most.
TEST_F(FoodCommandsTest, AHeldEnterPressesTheFocusedButtonOnce)
{
    // No food is clicked, so the deleted food is the one that start left current.
    writeFoods(sixFoods);
    start();
    auto* deletecmd = control<QPushButton>("deletecmd");
    deletecmd->setFocus();
    ASSERT_EQ(window->focusWidget(), deletecmd);
    // An auto-repeated Return, the kind a held key sends after its first press, shows no box and
    // deletes nothing.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QApplication::sendEvent(deletecmd, &held);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(state->foods.foodcount(), 6);

    dialogs.answerNext(ui::Answer::Yes);
    // The first, unrepeated Return presses Delete: the confirmation appears and is answered Yes.
    QTest::keyClick(deletecmd, Qt::Key_Return);
    EXPECT_EQ(lastBox().text, QStringLiteral("Delete selected item?"));
    // Three more repeats bring no further box, so only one food is gone and five of the six
    // remain.
    for (int repeat = 0; repeat < 3; ++repeat)
        QApplication::sendEvent(deletecmd, &held);
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(state->foods.foodcount(), 5);
}

// Receives the https links passed to QDesktopServices::openUrl while it lives, so a test can see
// what would be opened without starting a browser.
class Browser : public QObject {
    Q_OBJECT
public:
    Browser() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    // Unregisters in the destructor so that no later link is sent to a destroyed object.
    ~Browser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    // Every link received, in the order it arrived.
    QList<QUrl> opened;

public slots:
    // The slot's name must match the "open" given to setUrlHandler.
    void open(const QUrl& url) { opened << url; }
};

// The settings file is written before start, under the chosen user folder as
// brevalon/brevalon.conf, so its website key is already there when the window reads it; exactly
// that link must open, with no box shown.
TEST_F(FoodCommandsTest, WebsiteOpensTheAddressOfTheSettingsFile)
{
    QTemporaryDir config;
    // The folder Qt found at its first settings file is kept for the process.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    QDir(config.path()).mkdir(QStringLiteral("brevalon"));
    QFile settings(QDir(config.path()).filePath(QStringLiteral("brevalon/brevalon.conf")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("website=https://example.org/diet\n");
    settings.close();
    Browser browser;
    start();
    trigger("websitecmd");
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/diet"))});
    EXPECT_TRUE(dialogs.shown().empty());
}

// Another program changes reze.dat while the window is open.
TEST_F(FoodCommandsTest, FoodsChangedByAnotherProgramAreShownAndNeverBroughtBack)
{
    writeFoods({sixFoods[3], sixFoods[1], sixFoods[5]}); // Apple, Bread, Cheese
    start();
    clickFood(QStringLiteral("Cheese"));
    // A second FoodDatabase on the same file plays the other program: it deletes Apple and appends
    // Zucchini while the window still shows the old list.
    store::FoodDatabase other;
    ASSERT_TRUE(other.open(path(QStringLiteral("reze.dat"))).ok());
    ASSERT_TRUE(other.deleteFood(1).ok()); // Apple
    ASSERT_TRUE(other.appendFood(store::makeFoodRecord(u"Zucchini", u"0", u"4", u"1", u"20", u"1 cup")).ok());

    askToDelete(ui::Answer::Yes); // Cheese
    // Cheese is removed from the file as it now stands, so Apple is not written back and Zucchini
    // stays; the list then shows the file's foods.
    EXPECT_EQ(fileBytes(QStringLiteral("reze.dat")),
              recordBytes(sixFoods[1]) + recordBytes({"Zucchini", "0", "4", "1", "20", "1 cup"}));
    EXPECT_EQ(foodNames(), (QStringList{"Bread", "Zucchini"}));

    ASSERT_TRUE(other.appendFood(store::makeFoodRecord(u"Apricot", u"0", u"4", u"0.5", u"17", u"1 fruit")).ok());
    // Activating the window reads the file again and lists Apricot, which the other program
    // appended, in its sorted place.
    window->form_activate();
    EXPECT_EQ(foodNames(), (QStringList{"Apricot", "Bread", "Zucchini"}));
}

} // namespace

#include "foodcommands_test.moc"
