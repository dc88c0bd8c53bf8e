// Start-up, the start-up panel and activation of the main window.
#include "darkpalette.h"
#include "rezefixture.h"

#include "ui/indicatorlight.h"
#include "unprivileged.h"

#include "store/mealstore.h"

#include <sys/stat.h>

#include <QTest>
#include <QTimer>

namespace {

// Sorted order differs from record order: record 2, "blueberries", sorts first, and record 1, the
// muffin, sorts last. Tests can therefore tell a row from a record.
const std::vector<Food> someFoods = {
    {"Muffin, blueberry", "8", "54", "6", "313", "1 large"},
    {"blueberries", "0.5", "21", "1", "84", "1 cup"},
    {"BLUEFISH", "5", "0", "26", "159", "3 oz"},
};

// No reze.dat is written beforehand, so start creates an empty one. The date text comes from the
// fixed clock. The meal file name joins that date and the slot, but the file is not created until
// something is added.
TEST_F(RezeTest, FirstRunShowsAnEmptyWindowAndCreatesTheFoodDatabase)
{
    start();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("reze.dat"))));
    EXPECT_EQ(fileBytes(QStringLiteral("reze.dat")).size(), 0);
    EXPECT_TRUE(foodEntries().isEmpty());
    EXPECT_EQ(state->curfood, 0);
    EXPECT_TRUE(state->ready);

    EXPECT_EQ(control<QComboBox>("Combo1")->currentText(), QStringLiteral("Breakfast"));
    EXPECT_EQ(control<QComboBox>("Combo1")->count(), 6);
    EXPECT_EQ(control<QLineEdit>("datetxt")->text(), QStringLiteral("03/06/26"));
    EXPECT_TRUE(control<QLineEdit>("datetxt")->isReadOnly());
    EXPECT_EQ(control<QLineEdit>("datetxt")->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(mealEntries(), QStringList{QStringLiteral("(No foods found)")});
    EXPECT_EQ(state->mealShown.mealfile(), QStringLiteral("03062026Breakfast"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("03062026Breakfast"))));
    EXPECT_EQ(caption("fatlbl"), QStringLiteral("Fat: "));
    EXPECT_EQ(caption("carblbl"), QStringLiteral("Carb:"));
    EXPECT_EQ(caption("prolbl"), QStringLiteral("Prot: "));
    EXPECT_EQ(caption("callbl"), QStringLiteral("Cal: "));
    EXPECT_EQ(caption("fatcallbl"), QStringLiteral("Fat Cal: "));
    EXPECT_EQ(caption("fatpclbl"), QStringLiteral("Fat %:"));
    // LED1, LED2 and Label1 stay hidden while no food is listed. With foods, Label1 shows, as
    // checked further down.
    EXPECT_FALSE(control("LED1")->isVisible());
    EXPECT_FALSE(control("LED2")->isVisible());
    EXPECT_EQ(control("LED1")->size(), QSize(10, 10));
    EXPECT_FALSE(control("Label1")->isVisible());
    EXPECT_TRUE(dialogs.shown().empty());

    // Nothing chosen yet: adding asks for nothing.
    click("addselcmd");
    // With no food current, Add shows this box and asks for no servings.
    EXPECT_EQ(lastBox().text, QStringLiteral("No food selected."));
    EXPECT_EQ(lastBox().title, QStringLiteral("reze"));
    EXPECT_EQ(lastBox().icon, ui::Icon::None);
}

// The panel shows from start, and Timer1 runs with 4000 ms.
TEST_F(RezeTest, StartUpPanelShowsUntilTheTimerHidesItForGood)
{
    start();
    auto* panel = control("SSPanel2");
    auto* timer = window->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 4000);

    // qWait runs the event loop so the zero-interval timer fires. After that the panel is hidden
    // and the timer stopped, so the timer fires only once.
    timer->setInterval(0); // fire now rather than in four seconds
    QTest::qWait(20);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(timer->isActive());
}

// Each entry is 101 characters long, with the serving from column 66. RecordRole maps rows back to
// records: row 0 is record 2 and row 2 is record 1. The first row is analysed and made current,
// and the focus rests on gocmd.
TEST_F(RezeTest, StartUpListsEveryFoodSortedAndAnalysesTheFirst)
{
    writeFoods(someFoods);
    start();
    EXPECT_EQ(foodNames(), (QStringList{QStringLiteral("blueberries"), QStringLiteral("BLUEFISH"),
                                        QStringLiteral("Muffin, blueberry")}));
    const QStringList entries = foodEntries();
    EXPECT_EQ(entries[0].size(), 101);
    EXPECT_EQ(entries[0].mid(66).trimmed(), QStringLiteral("1 cup"));
    auto* model = control<QListView>("List1")->model();
    EXPECT_EQ(model->index(0, 0).data(FoodListModel::RecordRole).toInt(), 2);
    EXPECT_EQ(model->index(2, 0).data(FoodListModel::RecordRole).toInt(), 1);

    EXPECT_EQ(state->curfood, 2);
    EXPECT_EQ(control<QListView>("List1")->currentIndex().row(), 0);
    EXPECT_EQ(window->focusWidget(), control("gocmd"));
    EXPECT_TRUE(control("Label1")->isVisible());
    EXPECT_EQ(control<QPlainTextEdit>("Text1")->toPlainText(),
              QStringLiteral("         Fat(g): 0.5  \n     Carbs(g): 21   \n   Protein(g): 1    \n"
                             "      Calories: 84   "));
}

TEST_F(RezeTest, ActivationRebuildsOnlyAfterAChangeAndSelectsListpos)
{
    writeFoods(someFoods);
    start();
    // Apple goes straight into state->foods, so the window knows of it only through the flags set
    // below.
    ASSERT_TRUE(state->foods.appendFood(store::makeFoodRecord(u"Apple", u"0", u"25", u"0", u"95", u"1 medium")).ok());

    // Back from a window that changed nothing: no rebuild, listpos selected.
    state->listpos = 2;
    // Disabling and re-enabling the window stands for coming back to it; the code under test
    // treats that as activation.
    window->setEnabled(false);
    window->setEnabled(true);
    EXPECT_EQ(foodEntries().size(), 3);
    // With newfood 0 the list is not rebuilt, so Apple is absent. listpos 2 picks the third row,
    // the muffin, record 1, and listpos then resets to 0.
    EXPECT_EQ(state->curfood, 1);
    EXPECT_EQ(state->listpos, 0);

    // Back from the editor with a new food: rebuilt, first entry current.
    state->newfood = 1;
    window->setEnabled(false);
    window->setEnabled(true);
    EXPECT_EQ(foodNames().first(), QStringLiteral("Apple"));
    // Apple sorts first after the rebuild, and it is record 4.
    EXPECT_EQ(state->curfood, 4);
    EXPECT_EQ(state->newfood, 0);

    // A position past the end selects nothing and is forgotten.
    state->listpos = 9;
    window->setEnabled(false);
    window->setEnabled(true);
    EXPECT_EQ(state->curfood, 4);
    EXPECT_EQ(state->listpos, 0);
}

// Some window systems bring a new window to the front only when the user
// first clicks into it; that late activation must not undo the click.
TEST_F(RezeTest, ALateFirstActivationKeepsTheFoodClicked)
{
    writeFoods(someFoods);
    // Swallows ActivationChange while the window loads and a food is clicked, as on a system that
    // activates a new window late. One such event is then sent by hand, and it must leave
    // BLUEFISH, record 3, current.
    struct HoldActivation : QObject {
        bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ActivationChange; }
    } hold;
    start(false);
    window->installEventFilter(&hold);
    window->form_load();
    clickFood(QStringLiteral("BLUEFISH"));
    window->removeEventFilter(&hold);
    QEvent cameToFront(QEvent::ActivationChange);
    QApplication::sendEvent(window.get(), &cameToFront);
    EXPECT_EQ(state->curfood, 3);
}

TEST_F(RezeTest, MessageBoxesDoNotCountAsActivation)
{
    writeFoods(someFoods);
    start();
    clickFood(QStringLiteral("BLUEFISH"));
    click("helpsearchcmd");
    // processEvents delivers the focus and activation changes around the help box; record 3 must
    // stay current through them.
    QApplication::processEvents();
    EXPECT_EQ(state->curfood, 3);
}

TEST_F(RezeTest, QuitAndClosingTheWindowEndTheProgram)
{
    // Each pass makes a fresh window, since start resets the old one. QApplication::exec must
    // return 0 when the window ends the program. The 5000 ms timer exits with 1 so that a program
    // that does not end fails instead of hanging.
    for (const char* how : {"quitcmd", "close"}) {
        start();
        QTimer::singleShot(0, [&] {
            if (QLatin1String(how) == QLatin1String("close"))
                window->close();
            else
                click(how);
        });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
        EXPECT_EQ(QApplication::exec(), 0) << how;
    }
}

// Both lists lie on the tool-tip colour of the desktop the program runs on,
// the meal list in the desktop's tool-tip text colour too.
TEST_F(RezeTest, ListsTakeTheSystemsToolTipBackground)
{
    // The themed palette is in force only while start runs and is restored right after. The lists
    // must therefore have taken their colours at start. The food list keeps its own dark green
    // text, while the meal list follows ToolTipText.
    const QPalette before = QApplication::palette();
    QPalette themed = before;
    themed.setColor(QPalette::ToolTipBase, QColor(255, 240, 200));
    themed.setColor(QPalette::ToolTipText, QColor(60, 0, 60));
    QApplication::setPalette(themed);
    start();
    QApplication::setPalette(before);
    EXPECT_EQ(control("List1")->palette().color(QPalette::Base), QColor(255, 240, 200));
    EXPECT_EQ(control("List1")->palette().color(QPalette::Text), QColor(0, 64, 0));
    EXPECT_EQ(control("List2")->palette().color(QPalette::Base), QColor(255, 240, 200));
    EXPECT_EQ(control("List2")->palette().color(QPalette::Text), QColor(60, 0, 60));
}

// With a dark colour scheme, every text of the window keeps its contrast:
// the colours of the window's own come with the background they were chosen for.
TEST_F(RezeTest, EveryTextCanBeReadWithADarkColourScheme)
{
    // One food and one meal record for today's Breakfast give both lists a row to measure.
    writeFoods(someFoods);
    storetest::writeBytes(path(QStringLiteral("03062026Breakfast")),
                          storetest::mealRecord("Breakfast ", "5", "0", "26", "159", " 1 ", "03/06/26"));
    const support::DarkPalette dark;
    start();
    // The start-up panel, which lies over the food list, goes.
    window->findChild<QTimer*>(QStringLiteral("Timer1"))->setInterval(0);
    QTest::qWait(20);
    ASSERT_FALSE(control("SSPanel2")->isVisible());
    // The whole window is grabbed once. Each area is cut from that image, and its ink contrast
    // must be at least 4.5 to 1.
    const QImage shown = window->grab().toImage();
    const auto legibility = [&](const char* name, QRect area = {}) {
        QWidget* widget = control(name);
        if (area.isNull())
            area = widget->rect();
        // mapTo turns the widget's local area into window coordinates, to match the grabbed image.
        const QRect inWindow(widget->mapTo(window.get(), area.topLeft()), area.size());
        return support::inkContrast(shown.copy(inWindow));
    };
    auto* foods = control<QListView>("List1");
    auto* meal = control<QListWidget>("List2");
    ASSERT_EQ(selectedRow(), 0);
    // A row that is not highlighted: the highlighted one takes the scheme's own colours.
    const QRect foodRow = foods->visualRect(foods->model()->index(1, 0));
    EXPECT_GE(legibility("List1", QRect(foods->viewport()->mapTo(foods, foodRow.topLeft()), foodRow.size())), 4.5);
    const QRect mealRow = meal->visualItemRect(meal->item(0));
    EXPECT_GE(legibility("List2", QRect(meal->viewport()->mapTo(meal, mealRow.topLeft()), mealRow.size())), 4.5);
    auto* analysis = control<QPlainTextEdit>("Text1");
    ASSERT_FALSE(analysis->toPlainText().isEmpty());
    // The viewport's geometry is given in Text1's coordinates, which is what the lambda maps.
    EXPECT_GE(legibility("Text1", analysis->viewport()->geometry()), 4.5);
    for (const char* name : {"fatlbl", "carblbl", "prolbl", "callbl", "fatcallbl"})
        EXPECT_GE(legibility(name), 4.5) << name;
}

TEST_F(RezeTest, ButtonsOfTheFoodCommandsArePresentWithCaptionsAndTips)
{
    start();
    struct Expected {
        const char* name;
        const char* caption;
        const char* tip;
        QRect at;
    };
    // Captions and tips must match exactly, including the spaces around some tips. Geometry is in
    // window pixels.
    const Expected buttons[] = {
        {"addcmd", "New food", "Add a food to the above list", {24, 272, 73, 17}},
        {"editcmd", "Edit", "Change the food entry highlighted above", {104, 272, 41, 17}},
        {"deletecmd", "Delete", "Delete the food entry highlighted above", {152, 272, 57, 17}},
        {"saveasfoodcmd",
         "Save as food list entry",
         "Save this meal as a selection in your food database",
         {160, 480, 145, 25}},
        {"nuteinfocmd", "Nutrients", " Facts about fat, carbs, protein and calories ", {8, 416, 121, 33}},
        {"reportcmd", "History ", " See your meal records ", {32, 376, 73, 33}},
        {"websitecmd", "Website", " Visit the Website ", {16, 456, 105, 49}},
        {"importfoodscmd", "Import Foods", " View and import from full USDA foods database ", {704, 384, 49, 33}},
        {"quitcmd", "Quit", " Close Brevalon ", {696, 440, 65, 41}},
    };
    for (const Expected& b : buttons) {
        auto* button = control<QPushButton>(b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(b.caption)) << b.name;
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(b.tip)) << b.name;
        EXPECT_EQ(button->geometry(), b.at) << b.name;
        EXPECT_TRUE(button->isVisible()) << b.name;
    }
}

} // namespace

namespace {

// Every caption of the window at its widest real value shows whole: totals
// of four digits and two decimals, five-digit fat calories, a fat share of
// three digits.
TEST_F(RezeTest, NoCaptionLosesACharacterAtItsWidestValue)
{
    // One food at 99.99 everywhere, taken in 99 servings. Carbs are 99.99 × 99 = 9899.01. Fat
    // calories are 9899.01 × 9 = 89091.09, and as a share of 9899.01 calories that is 900.00%.
    writeFoods({{"Big", "99.99", "99.99", "99.99", "99.99", "1 tub"}});
    start();
    addCurrentFood(QStringLiteral("99"));
    EXPECT_EQ(caption("carblbl"), QStringLiteral("Carb: 9899.01"));
    EXPECT_EQ(caption("fatcallbl"), QStringLiteral("Fat Cal: 89091.09"));
    EXPECT_EQ(caption("fatpclbl"), QStringLiteral("Fat %: 900.00%"));
    // Each label's text, measured in its own font, must fit inside its contents rectangle.
    for (const char* name : {"fatlbl", "carblbl", "prolbl", "callbl", "fatcallbl", "fatpclbl", "Label1", "searchlbl",
                             "search2txt", "Label2", "Label3"}) {
        auto* label = control<QLabel>(name);
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
            << name << " \"" << label->text().toStdString() << "\" in " << label->contentsRect().width() << " pixels";
    }
}

} // namespace

namespace {

TEST_F(RezeTest, AReadOnlyFoodDatabaseIsShownAndEveryChangeRefused)
{
    writeFoods(someFoods);
    // The folder is opened up first, then reze.dat is made read-only (0444). The Unprivileged
    // object stays alive for the rest of the test. Before and after are compared byte for byte.
    Unprivileged::openUp(dir.path());
    ::chmod(QFile::encodeName(path(QStringLiteral("reze.dat"))).constData(), 0444);
    const QByteArray before = fileBytes(QStringLiteral("reze.dat"));
    Unprivileged nobody;
    start();
    EXPECT_EQ(foodNames().size(), 3);
    // Exactly one box at start names the file and warns that changes cannot be saved, while the
    // three foods still show.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(lastBox().text.contains(QStringLiteral("reze.dat"))) << lastBox().text.toStdString();
    EXPECT_TRUE(lastBox().text.contains(QStringLiteral("changes cannot be saved")));

    // Delete is answered Yes, yet it is refused with a "not changed" box. The list and the file
    // bytes stay as they were.
    dialogs.answerNext(ui::Answer::Yes);
    trigger("deletecmd");
    EXPECT_TRUE(lastBox().text.contains(QStringLiteral("not changed"))) << lastBox().text.toStdString();
    EXPECT_EQ(foodNames().size(), 3);
    EXPECT_EQ(fileBytes(QStringLiteral("reze.dat")), before);
}

TEST_F(RezeTest, AFoodDatabaseThatCannotBeOpenedIsNotShownAsAnEmptyOne)
{
    // A folder in the file's place makes the open fail. The one box must say the foods cannot be
    // shown, instead of showing an empty database.
    QDir(dir.path()).mkdir(QStringLiteral("reze.dat")); // a folder where the file belongs
    start();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(lastBox().text.startsWith(QStringLiteral("Cannot "))) << lastBox().text.toStdString();
    EXPECT_TRUE(lastBox().text.contains(QStringLiteral("cannot be shown")));
}

TEST_F(RezeTest, ChoosingTheSlotShownReadsItsMealAgain)
{
    writeFoods(someFoods);
    start();
    // A second MealStore adds Tea to today's slot 0 without the window knowing.
    store::MealStore other(dir.path());
    ASSERT_TRUE(other.add({today(), 0}, store::makeFoodRecord(u"Tea", u"0", u"0", u"0", u"2", u"1 cup"), u"1").ok());
    auto* slotBox = control<QComboBox>("Combo1");
    // activated is emitted by hand because setCurrentIndex to the same index emits no activated
    // signal. The window must then read the Breakfast meal again and show the Tea.
    emit slotBox->activated(slotBox->currentIndex()); // Breakfast, picked again
    EXPECT_EQ(mealEntries().size(), 1);
    EXPECT_TRUE(mealEntries().first().contains(QStringLiteral("Tea")));
}

} // namespace
