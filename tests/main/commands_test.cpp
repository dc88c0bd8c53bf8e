// The menu bar, the keys and undo of the main window, driven by key presses
// on the real window.
#include "rezefixture.h"

#include "store/fooddatabase.h"

#include <QAction>
#include <QCalendarWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Three foods in file order. The list shows them sorted by name, while record numbers follow this
// order, so Cheddar sits between Bread and Apple in the file.
const std::vector<Food> threeFoods = {
    {"Bread", "1", "13", "3", "75", "1 slice"},
    {"Cheddar", "9", "0.4", "7", "113", "1 oz"},
    {"Apple", "0.3", "25", "0.5", "95", "1 medium"},
};

class CommandsTest : public RezeTest {
protected:
    // The foods are written before start() so the window loads them; the window must be active for
    // key presses to reach its shortcuts.
    void startWithFoods()
    {
        writeFoods(threeFoods);
        start();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Looks an action up by object name; a missing one is reported as a failure and null is
    // returned.
    QAction* action(const char* name) const
    {
        auto* found = window->findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Focus comes first so the key lands where a user would type it.
    void press(QWidget* where, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        where->setFocus();
        QTest::keyClick(where, Qt::Key(key), modifiers);
    }
    // The file name of the meal shown at start-up: the fixture's day as MMddyyyy followed by the
    // slot name.
    QString dinner() const { return QStringLiteral("03062026Breakfast"); }
};

TEST_F(CommandsTest, CtrlZUndoesTheDeletionTheDeleteKeyMadeAndCtrlShiftZMakesItAgain)
{
    startWithFoods();
    const QByteArray before = fileBytes(QStringLiteral("reze.dat"));
    clickFood(QStringLiteral("Cheddar"));
    dialogs.answerNext(ui::Answer::Yes);
    press(control("List1"), Qt::Key_Delete);
    EXPECT_EQ(lastBox().text, QStringLiteral("Delete selected item?"));
    // After the deletion the file holds only Bread's and Apple's records, in that order.
    EXPECT_EQ(fileBytes(QStringLiteral("reze.dat")), recordBytes(threeFoods[0]) + recordBytes(threeFoods[2]));
    EXPECT_EQ(action("undoaction")->text(), QStringLiteral("&Undo Delete Cheddar"));

    QTest::keyClick(control("List1"), Qt::Key_Z, Qt::ControlModifier);
    // Back at its old record number, and in the list.
    EXPECT_EQ(fileBytes(QStringLiteral("reze.dat")), before);
    EXPECT_EQ(foodNames(), (QStringList{"Apple", "Bread", "Cheddar"}));
    EXPECT_EQ(state->foods.foodcount(), 3);

    // Ctrl+Shift+Z redoes the deletion, giving the same two records as before.
    QTest::keyClick(control("List1"), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(fileBytes(QStringLiteral("reze.dat")), recordBytes(threeFoods[0]) + recordBytes(threeFoods[2]));
    EXPECT_EQ(foodNames(), (QStringList{"Apple", "Bread"}));
}

// A held key runs its command once: the repeats of a held Delete neither
// delete again nor ask again, and a held Enter adds the food to the meal once.
TEST_F(CommandsTest, AHeldKeyRunsItsCommandOnce)
{
    startWithFoods();
    clickFood(QStringLiteral("Cheddar"));
    for (int i = 0; i < 3; ++i)
        dialogs.answerNext(ui::Answer::Yes);
    QWidget* list = control("List1");
    list->setFocus();
    // The last argument of simulateEvent marks auto-repeat: one real press, three repeats, then
    // the release. Three Yes answers are queued so that any extra question would be answered and
    // show up in the count.
    QTest::simulateEvent(list, true, Qt::Key_Delete, Qt::NoModifier, QString(), false);
    for (int i = 0; i < 3; ++i)
        QTest::simulateEvent(list, true, Qt::Key_Delete, Qt::NoModifier, QString(), true);
    QTest::simulateEvent(list, false, Qt::Key_Delete, Qt::NoModifier, QString(), false);
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(fileBytes(QStringLiteral("reze.dat")), recordBytes(threeFoods[0]) + recordBytes(threeFoods[2]));

    dialogs.clear();
    clickFood(QStringLiteral("Bread"));
    // Three servings answers are queued so that repeated adds could go through and be counted.
    for (int i = 0; i < 3; ++i)
        dialogs.typeNext(QStringLiteral("1"));
    list->setFocus();
    QTest::simulateEvent(list, true, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), false);
    for (int i = 0; i < 3; ++i)
        QTest::simulateEvent(list, true, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

// Closing the main window while one of the windows its menu opens is up
// closes that window too and ends the program: no window is left behind.
TEST_F(CommandsTest, ClosingTheMainWindowClosesTheWindowsItsMenuOpened)
{
    startWithFoods();
    clickFood(QStringLiteral("Bread"));
    dialogs.typeNext(QStringLiteral("1"));
    action("addselaction")->trigger(); // the copy needs a meal with an entry
    for (const char* name : {"trendsaction", "goalsaction", "exportmealsaction", "copymealaction", "shortcutsaction"}) {
        action(name)->trigger();
        // Lists visible top-level windows other than the main window, leaving out menus.
        const auto visibleOthers = [&] {
            QStringList names;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top != window.get() && top->isVisible() && top->isWindow() && !top->inherits("QMenu"))
                    names << top->objectName();
            return names;
        };
        ASSERT_FALSE(visibleOthers().isEmpty()) << name << " opened no window";
        // The close is queued so it runs inside the event loop started below; the five-second
        // timer ends that loop with 1 if closing does not end it, so a hang fails the test instead
        // of blocking.
        QTimer::singleShot(0, [&] { window->close(); });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
        EXPECT_EQ(QApplication::exec(), 0) << name;
        EXPECT_TRUE(visibleOthers().isEmpty()) << name << ": " << visibleOthers().join(' ').toStdString();
        // The main window is shown and enabled again so the next menu entry can be tried.
        window->show();
        window->setEnabled(true);
    }
}

TEST_F(CommandsTest, DeleteInASearchBoxEditsTheTextAndDeletesNoFood)
{
    startWithFoods();
    clickFood(QStringLiteral("Bread"));
    const QByteArray before = fileBytes(QStringLiteral("reze.dat"));
    auto* search = control<QLineEdit>("searchtxt");
    search->setText(QStringLiteral("br"));
    search->setCursorPosition(0);
    // With the cursor at 0, Delete removes the "b" of "br", leaving "r".
    press(search, Qt::Key_Delete);
    EXPECT_EQ(search->text(), QStringLiteral("r"));
    EXPECT_EQ(fileBytes(QStringLiteral("reze.dat")), before);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(CommandsTest, DeleteInTheMealListRemovesTheEntryAndUndoPutsItBack)
{
    startWithFoods();
    clickFood(QStringLiteral("Apple"));
    addCurrentFood(QStringLiteral("1"));
    clickFood(QStringLiteral("Bread"));
    addCurrentFood(QStringLiteral("2"));
    const QByteArray meal = fileBytes(dinner());
    auto* list = control<QListWidget>("List2");
    list->setCurrentRow(0);
    press(list, Qt::Key_Delete);
    EXPECT_EQ(mealEntries().size(), 1);
    EXPECT_EQ(action("undoaction")->text(), QStringLiteral("&Undo Remove Apple from Breakfast 03/06/26"));
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(fileBytes(dinner()), meal);
    EXPECT_EQ(mealEntries().size(), 2);
    // 245 is Apple once (95) plus Bread twice (2 * 75), so the calorie total counts the restored
    // entry again.
    EXPECT_TRUE(caption("callbl").contains(QStringLiteral("245"))) << caption("callbl").toStdString();
}

TEST_F(CommandsTest, AnUndoRefusedAfterAnotherProgramChangedTheFoodWritesNothingAndLeavesTheStack)
{
    startWithFoods();
    clickFood(QStringLiteral("Cheddar"));
    dialogs.answerNext(ui::Answer::Yes);
    trigger("deletecmd");
    // Another program deletes the food before it.
    store::FoodDatabase other;
    ASSERT_TRUE(other.open(path(QStringLiteral("reze.dat"))).ok());
    // With Cheddar gone the file is Bread then Apple; deleting record 1 removes Bread, leaving
    // only Apple.
    ASSERT_TRUE(other.deleteFood(1).ok());
    const QByteArray now = fileBytes(QStringLiteral("reze.dat"));

    action("undoaction")->trigger();
    EXPECT_TRUE(lastBox().text.startsWith(QStringLiteral("Undo Delete Cheddar cannot be done:")))
        << lastBox().text.toStdString();
    EXPECT_EQ(fileBytes(QStringLiteral("reze.dat")), now);
    // The refused undo is dropped from the stack, so nothing is left to undo.
    EXPECT_FALSE(action("undoaction")->isEnabled());
    EXPECT_EQ(foodNames(), (QStringList{"Apple"}));
}

TEST_F(CommandsTest, EnterInTheFoodListAddsTheFoodAndDownInASearchBoxGoesIntoTheList)
{
    startWithFoods();
    auto* search = control<QLineEdit>("searchtxt");
    search->setText(QStringLiteral("ch"));
    // Only Cheddar matches "ch", so Down moves focus into the list with that match at row 0.
    press(search, Qt::Key_Down);
    EXPECT_TRUE(control("List1")->hasFocus());
    EXPECT_EQ(selectedRow(), 0);
    dialogs.typeNext(QStringLiteral("2"));
    // Return adds the selected food, taking the queued answer of 2 servings.
    QTest::keyClick(control("List1"), Qt::Key_Return);
    EXPECT_EQ(lastBox().title, QStringLiteral("Add To Meal"));
    ASSERT_EQ(mealEntries().size(), 1);
    EXPECT_TRUE(mealEntries()[0].contains(QStringLiteral("Cheddar")));
    EXPECT_EQ(action("undoaction")->text(), QStringLiteral("&Undo Add Cheddar to Breakfast 03/06/26"));
}

TEST_F(CommandsTest, CopyMealAppendsTheEntriesToTheChosenMealAsOneStep)
{
    startWithFoods();
    // With nothing in the shown meal, the command only shows a message and opens no window.
    action("copymealaction")->trigger();
    EXPECT_EQ(lastBox().text, QStringLiteral("The meal shown holds no foods: there is nothing to copy."));
    EXPECT_EQ(openWindow("CopyMeal"), nullptr);

    clickFood(QStringLiteral("Apple"));
    addCurrentFood(QStringLiteral("1"));
    clickFood(QStringLiteral("Bread"));
    addCurrentFood(QStringLiteral("2"));
    QTest::keyClick(control("List1"), Qt::Key_D, Qt::ControlModifier);
    ASSERT_NE(openWindow("CopyMeal"), nullptr);
    // The next day and the same slot are offered.
    EXPECT_EQ(controlOf<QCalendarWidget>("CopyMeal", "copydate")->selectedDate(), today().addDays(1));
    EXPECT_EQ(controlOf<QComboBox>("CopyMeal", "copyslot")->currentIndex(), 0);
    // Index 4 is the slot whose file name ends in Dinner, as the file read below shows.
    controlOf<QComboBox>("CopyMeal", "copyslot")->setCurrentIndex(4);
    controlOf<QPushButton>("CopyMeal", "copycmd")->click();

    const QByteArray source = fileBytes(dinner());
    const QByteArray copied = fileBytes(QStringLiteral("03072026Dinner"));
    ASSERT_EQ(copied.size(), source.size());
    // Records are 208 bytes; the first 20 hold the slot name and date, each padded to 10, and must
    // name the target meal, while the remaining 188 are copied unchanged.
    for (int at = 0; at < source.size(); at += 208) {
        EXPECT_EQ(copied.mid(at, 20), QByteArray("Dinner    03/07/26  "));
        EXPECT_EQ(copied.mid(at + 20, 188), source.mid(at + 20, 188));
    }
    EXPECT_EQ(action("undoaction")->text(), QStringLiteral("&Undo Copy meal to Dinner 03/07/26"));
    action("undoaction")->trigger();
    // Undo removes the file the copy created and leaves the source meal as it was.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("03072026Dinner"))));
    EXPECT_EQ(fileBytes(dinner()), source);
}

TEST_F(CommandsTest, TheEmptyDatabaseShowsTheWayUntilTheFirstFood)
{
    // No foods are written, so the database starts empty.
    start();
    QWidget* hint = control("emptyhint");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(control<QLabel>("emptyhinttxt")->text().contains(QStringLiteral("Import Foods")));
    EXPECT_TRUE(control<QPushButton>("emptyimportcmd")->isVisible());
    EXPECT_TRUE(control<QPushButton>("emptynewcmd")->isVisible());

    // The first food, saved by another program and noticed on activation.
    store::FoodDatabase other;
    ASSERT_TRUE(other.open(path(QStringLiteral("reze.dat"))).ok());
    ASSERT_TRUE(other.appendFood(storetest::food(QStringLiteral("Eggs"))).ok());
    // Refreshing the store and rebuilding the list do what activation would.
    state->foods.refresh();
    window->makelist();
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(CommandsTest, EveryMenuEntryHasANameAndTheShortcutsWindowListsTheirKeys)
{
    startWithFoods();
    QStringList menus;
    for (QAction* menu : control<QMenuBar>("menubar")->actions()) {
        menus << menu->text();
        // Every entry that is neither a separator nor a submenu needs an object name and some text
        // beyond its ampersands.
        for (QAction* entry : menu->menu()->actions()) {
            if (!entry->isSeparator() && !entry->menu()) {
                EXPECT_FALSE(entry->objectName().isEmpty()) << entry->text().toStdString();
                EXPECT_FALSE(entry->text().remove(QLatin1Char('&')).trimmed().isEmpty());
            }
        }
    }
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&Meal", "&View", "&Help"}));

    // Ctrl+/ opens the Shortcuts window.
    QTest::keyClick(control("List1"), Qt::Key_Slash, Qt::ControlModifier);
    auto* list = controlOf<QTreeWidget>("Shortcuts", "shortcutlist");
    ASSERT_NE(list, nullptr);
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + QLatin1Char('=') + list->topLevelItem(i)->text(1);
    // Undo must appear exactly once in the list, with its Ctrl+Z key.
    EXPECT_TRUE(rows.filter(QStringLiteral("Edit › Undo=Ctrl+Z")).size() == 1)
        << rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Meal › Copy meal to=Ctrl+D")));
    controlOf<QPushButton>("Shortcuts", "closecmd")->click();
    EXPECT_EQ(openWindow("Shortcuts"), nullptr);
}

TEST_F(CommandsTest, RecentFoodsListsWhatWasEatenAndAClickAddsItToTheShownMeal)
{
    startWithFoods();
    clickFood(QStringLiteral("Cheddar"));
    addCurrentFood(QStringLiteral("1"));
    clickFood(QStringLiteral("Apple"));
    addCurrentFood(QStringLiteral("1"));
    auto* recent = window->findChild<QMenu*>(QStringLiteral("recentfoodsmenu"));
    ASSERT_NE(recent, nullptr);
    // Emitting aboutToShow fills the menu as opening it would.
    emit recent->aboutToShow();
    QStringList names;
    for (QAction* entry : recent->actions())
        names << entry->text().section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(names, (QStringList{"Apple", "Cheddar"}));
    // Index 2 is the slot whose file ends in Lunch, as checked below.
    control<QComboBox>("Combo1")->setCurrentIndex(2);
    dialogs.typeNext(QStringLiteral("3"));
    // The second entry is Cheddar, added to the meal shown with 3 servings.
    recent->actions().at(1)->trigger();
    ASSERT_EQ(mealEntries().size(), 1);
    EXPECT_TRUE(mealEntries()[0].contains(QStringLiteral("Cheddar")));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("03062026Lunch"))));
}

} // namespace
