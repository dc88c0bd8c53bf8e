// The import window: Load, the list and its two searches with their Go and
// Clear rules, What's this?, Import with its question, Close by button and by
// the window manager, and what the main window shows afterwards.
#include "darkpalette.h"
#include "importfixture.h"
#include "pdftext.h"

#include <QDir>
#include <QKeyEvent>
#include <QPrinterInfo>

namespace {

// Listed in file order, so record numbers count from 1: Muffin is 1, Burgundy wine is 8. The
// leading space in " Burgundy wine" sorts it first and keeps it from matching an incremental
// "bur".
const std::vector<Food> referenceFoods = {
    {"Muffin, blueberry", "8", "54", "6", "313", "1 large"},
    {"Blueberries, raw", "0.5", "21", "1", "84", "1 cup (148 g)"},
    {"BLUEFISH, cooked", "5", "0", "26", "159", "3 oz (85 g)"},
    {"Hamburger, plain", "12", "30", "15", "275", "1 sandwich (110 g)"},
    {"Cheeseburger", "15", "32", "17", "320", "1 sandwich (120 g)"},
    {"Cheese, cheddar", "9", "0.4", "7", "113", "1 oz (28 g)"},
    {"blue cheese dressing", "8", "1", "1", "77", "1 tbsp (15 g)"},
    {" Burgundy wine", "0", "4", "0", "88", "1 glass (103 g)"},
};
// The same foods in list order: by name without regard to case.
const QStringList listed = {"Burgundy wine",   "blue cheese dressing", "Blueberries, raw", "BLUEFISH, cooked",
                            "Cheese, cheddar", "Cheeseburger",         "Hamburger, plain", "Muffin, blueberry"};

class DietfixTest : public ImportTest {
protected:
    // The environment must be set before start(), so the application sees no print server and a
    // home inside the test directory.
    void SetUp() override
    {
        // No printer, wherever the tests run: printed pages are saved as PDF
        // files in the documents folder of a home of our own.
        qputenv("CUPS_SERVER", QFile::encodeName(path(QStringLiteral("no-cups.sock"))));
        // The real HOME is saved so TearDown can put it back for the tests that follow.
        home = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(dir.path()));
        // If a printer were found, the Yes answers below would print instead of saving a PDF file.
        ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull());
        // The foods file starts with two foods, so imported foods begin at record 3, as read by
        // foodRecords(3).
        writeFoods({{"Apple", "0", "25", "0", "95", "1 medium"}, {"Zucchini", "0", "4", "1", "20", "1 cup"}});
        writeReference(referenceFoods);
        start();
    }
    void TearDown() override { qputenv("HOME", home); }
    // The PDF file the last message says the list was saved as.
    QString savedPdf() const
    {
        const QString text = lastBox().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("There is no printer."))) << text.toStdString();
        // section(sep, 1) returns everything after the first CRLF, which is the saved file path.
        return text.section(QStringLiteral("\r\n"), 1);
    }
    // The import controls are looked up by object name, so these helpers break if the names
    // change.
    QLineEdit* incremental() const { return importControl<QLineEdit>("Text2"); }
    QLineEdit* string() const { return importControl<QLineEdit>("Text1"); }
    QString count() const { return importControl<QLabel>("Label3")->text(); }
    // The reference record `record` (from 1) as stored.
    QByteArray referenceRecord(int record) const
    {
        // Records are 120 bytes each, so record 7 begins at byte 720. The multiplication is done
        // in qsizetype.
        return fileBytes(QStringLiteral("bvuninst.dlm")).mid(qsizetype(record - 1) * 120, 120);
    }
    // Answers the question after Import with `answer`.
    void importSelection(ui::Answer answer = ui::Answer::No)
    {
        // The answer is queued before the click, because the question box appears during the
        // click.
        dialogs.answerNext(answer);
        importClick("transfercmd");
    }
    // Holds the HOME value from before SetUp changed it.
    QByteArray home;
};

TEST_F(DietfixTest, LoadListsTheWholeReferenceFileSortedWhileTheMainWindowWaits)
{
    QWidget* import = openImport();
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->windowTitle(), QStringLiteral("Brevalon Import Foods"));
    // The main window stays disabled, and importopen stays 1, for as long as the import window is
    // open.
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(state->importopen, 1);
    EXPECT_EQ(referenceNames(), listed);
    EXPECT_EQ(count(), QStringLiteral(" 8 Foods"));

    auto* model = referenceList()->model();
    const QString entry = model->index(2, 0).data().toString();
    // Each entry is 101 characters: the name padded to 65, a space, and the serving padded to 35.
    EXPECT_EQ(entry.size(), 101);
    EXPECT_EQ(entry, QStringLiteral("Blueberries, raw").leftJustified(65) + QLatin1Char(' ') +
                         QStringLiteral("1 cup (148 g)").leftJustified(35));
    // Row 2, "Blueberries, raw", carries 2, which is also its record number in the file.
    EXPECT_EQ(model->index(2, 0).data(Qt::UserRole).toInt(), 2);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DietfixTest, TheWindowLooksAsDrawn)
{
    QWidget* import = openImport();
    ASSERT_NE(import, nullptr);
    auto* list = referenceList();
    EXPECT_EQ(list->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(list->font().pointSizeF(), 9.0);
    EXPECT_TRUE(list->font().bold());
    EXPECT_EQ(list->palette().color(QPalette::Text), QColor(128, 64, 64));
    // The list background is the palette's tooltip base, the pale ground that the dark-scheme test
    // relies on.
    EXPECT_EQ(list->palette().color(QPalette::Base), QPalette().color(QPalette::ToolTipBase));
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);

    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"whatsthiscmd", "What's this?"},
                   {"clear2cmd", "Clear"},
                   {"gocmd", "Go"},
                   {"clearcmd", "Clear"},
                   {"quitcmd", "Close"},
                   {"transfercmd", "Import Selection(s) to Brevalon Database"}};
    for (const auto& b : buttons) {
        auto* button = importControl<QPushButton>(b.name);
        EXPECT_EQ(button->text(), QString::fromLatin1(b.caption)) << b.name;
    }
    for (const char* big : {"transfercmd", "quitcmd"}) {
        const QFont font = importControl(big)->font();
        // QFont::family returns the requested family, so this holds even where Tahoma itself is
        // not installed.
        EXPECT_EQ(font.family(), QStringLiteral("Tahoma")) << big;
        EXPECT_EQ(font.pointSizeF(), 9.75) << big;
        EXPECT_TRUE(font.bold()) << big;
    }
    EXPECT_EQ(importControl<QLabel>("Label1")->text(), QStringLiteral("Incremental search "));
    EXPECT_EQ(importControl<QLabel>("Label2")->text(), QStringLiteral("String search "));
    EXPECT_EQ(importControl<QLabel>("Label1")->buddy(), incremental());
    EXPECT_EQ(incremental()->accessibleName(), QStringLiteral("Incremental search"));
    EXPECT_EQ(string()->accessibleName(), QStringLiteral("String search"));
    EXPECT_FALSE(list->accessibleName().isEmpty());
    EXPECT_EQ(importControl<QLabel>("Label3")->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    // Every control lies inside the window.
    for (QWidget* child : import->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(import->rect().contains(child->geometry())) << child->objectName().toStdString();
}

TEST_F(DietfixTest, BothSearchesAndTheCount)
{
    ASSERT_NE(openImport(), nullptr);
    const struct {
        const char* typed;  // into the incremental box
        const char* string; // into the string box, then Go
        QStringList names;
    } cases[] = {
        {"blu", "", {"blue cheese dressing", "Blueberries, raw", "BLUEFISH, cooked"}},
        {"  BLu  ", "", {"blue cheese dressing", "Blueberries, raw", "BLUEFISH, cooked"}},
        {"blue c", "", {"blue cheese dressing"}},
        {"bur", "", {}}, // a name stored with a leading space never begins with the term
        {"", "burg", {"Burgundy wine", "Cheeseburger", "Hamburger, plain"}},
        {"", "  CHEESE ", {"blue cheese dressing", "Cheese, cheddar", "Cheeseburger"}},
        {"", "e, c", {"Cheese, cheddar"}},
        {"", "cheese cheddar", {"Cheese, cheddar"}}, // words in any order
        {"", " cheddar  cheese", {"Cheese, cheddar"}},
        {"", "burger cheese", {"Cheeseburger"}},
        {"ch", "burg", {"Cheeseburger"}},
        {"", "xyz", {}},
        {"a name longer than any name field can hold, which is sixty-five characters", "", {}},
    };
    for (const auto& c : cases) {
        // The string search is applied with Go first. The incremental text then rebuilds the list
        // with both searches in force, so "ch" with "burg" leaves only "Cheeseburger".
        string()->setText(QString::fromLatin1(c.string));
        importClick("gocmd");
        // Setting "#" first guarantees the text changes, so a rebuild happens even when the typed
        // text matches what the box already held.
        incremental()->setText(QStringLiteral("#"));
        incremental()->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(referenceNames(), c.names) << c.typed << " / " << c.string;
        EXPECT_EQ(count(), QStringLiteral(" %1 Foods").arg(c.names.size())) << c.typed << " / " << c.string;
    }
}

TEST_F(DietfixTest, EveryKeystrokeOfTheIncrementalBoxRebuilds)
{
    ASSERT_NE(openImport(), nullptr);
    incremental()->setFocus();
    // Each key rebuilds the list: "blue" gives 3 names, "bluef" gives 1, and two backspaces return
    // to "blu", which gives 3.
    QTest::keyClicks(incremental(), QStringLiteral("blue"));
    EXPECT_EQ(referenceNames().size(), 3);
    QTest::keyClick(incremental(), Qt::Key_F);
    EXPECT_EQ(referenceNames(), QStringList{"BLUEFISH, cooked"});
    QTest::keyClick(incremental(), Qt::Key_Backspace);
    QTest::keyClick(incremental(), Qt::Key_Backspace);
    EXPECT_EQ(count(), QStringLiteral(" 3 Foods"));
}

TEST_F(DietfixTest, GoWithAnEmptyBoxAndTheClearButtons)
{
    ASSERT_NE(openImport(), nullptr);
    string()->setText(QStringLiteral("burg"));
    importClick("gocmd");
    ASSERT_EQ(referenceNames().size(), 3);

    // Go with an emptied box does not rebuild; the next keystroke does.
    string()->clear();
    importClick("gocmd");
    EXPECT_EQ(referenceNames().size(), 3);
    incremental()->setText(QStringLiteral("c"));
    EXPECT_EQ(referenceNames(), (QStringList{"Cheese, cheddar", "Cheeseburger"}));

    // Clear of an empty box does nothing at all, not even a rebuild.
    string()->setText(QStringLiteral("burg"));
    importClick("gocmd");
    string()->clear();
    importClick("clearcmd");
    // The list still shows the last rebuild, from Go with "burg" under the incremental "c".
    EXPECT_EQ(referenceNames(), QStringList{"Cheeseburger"});

    // Clear of a box that holds text empties it, rebuilds and puts the focus
    // there; the other search stays in force.
    string()->setText(QStringLiteral("burg"));
    importClick("clearcmd");
    EXPECT_EQ(string()->text(), QString());
    EXPECT_EQ(referenceNames(), (QStringList{"Cheese, cheddar", "Cheeseburger"}));
    EXPECT_EQ(importWindow()->focusWidget(), string());

    importClick("clear2cmd");
    EXPECT_EQ(incremental()->text(), QString());
    EXPECT_EQ(referenceNames(), listed);
    EXPECT_EQ(importWindow()->focusWidget(), incremental());
}

TEST_F(DietfixTest, ImportAppendsTheSelectedFoodsInOnScreenOrderAndAsks)
{
    ASSERT_NE(openImport(), nullptr);
    const QByteArray referenceBefore = fileBytes(QStringLiteral("bvuninst.dlm"));
    // Rows 6, 1 and 4 of the sorted list are records 4, 7 and 6. They are appended in screen
    // order, 7, 6, 4, whatever order they were selected in.
    selectRows({6, 1, 4}); // Hamburger, blue cheese dressing, Cheese, cheddar
    importSelection(ui::Answer::No);

    const QList<QByteArray> added = foodRecords(3);
    ASSERT_EQ(added.size(), 3);
    EXPECT_EQ(added[0], referenceRecord(7)); // blue cheese dressing
    EXPECT_EQ(added[1], referenceRecord(6)); // Cheese, cheddar
    EXPECT_EQ(added[2], referenceRecord(4)); // Hamburger, plain
    EXPECT_EQ(state->foods.foodcount(), 5);
    // Importing copies records into the foods file and leaves the reference file byte for byte as
    // it was.
    EXPECT_EQ(fileBytes(QStringLiteral("bvuninst.dlm")), referenceBefore);

    ASSERT_EQ(dialogs.shown().size(), 1u);
    // The count has a leading space, and lines are separated by CRLF.
    EXPECT_EQ(lastBox().text, QStringLiteral(" 3 Items transferred\r\n\r\nPrint a list of transferred items?"));
    EXPECT_EQ(lastBox().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(lastBox().title, QString());
    EXPECT_EQ(lastBox().icon, ui::Icon::None);

    // The list, its selection and the boxes stay as they were.
    EXPECT_EQ(referenceList()->selectionModel()->selectedIndexes().size(), 3);
    EXPECT_EQ(referenceNames(), listed);
}

TEST_F(DietfixTest, YesPrintsTheTransferredNamesUnderTheDateAndTime)
{
    clock.setTime(QTime(9, 7));
    ASSERT_NE(openImport(), nullptr);
    selectRows({6, 1, 4});
    importSelection(ui::Answer::Yes);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    const QString pdf = savedPdf();
    // The PDF file is saved under Documents in the home that SetUp set up.
    EXPECT_TRUE(pdf.startsWith(QDir(dir.path()).filePath(QStringLiteral("Documents/")))) << pdf.toStdString();

    // Three empty lines, which a PDF reader does not show, lead the page.
    QStringList lines = printtest::pdfLines(pdf);
    for (QString& line : lines)
        line = line.simplified();
    EXPECT_EQ(lines, (QStringList{"Item(s) Added To reze.dat 03-06-26 09:07", "", "blue cheese dressing",
                                  "Cheese, cheddar", "Hamburger, plain"}));
    EXPECT_TRUE(printtest::pdfFonts(pdf).contains(QStringLiteral("Bold")));
    // The page is three empty lines, a header of MM-dd-yy HH:mm, an empty line, then each name as
    // given.
    EXPECT_EQ(
        dietfix::transferredPage({QStringLiteral("A").leftJustified(65)}, QDate(2026, 12, 31), QTime(23, 59)),
        (QStringList{"", "", "", "Item(s) Added To reze.dat 12-31-26 23:59", "", QString("A").leftJustified(65)}));
}

TEST_F(DietfixTest, TheSameFoodImportedTwiceGivesTwoIdenticalRecords)
{
    ASSERT_NE(openImport(), nullptr);
    selectRows({2});
    // No duplicate check is made: importing the same selection again appends a second identical
    // record.
    importSelection();
    importSelection();
    const QList<QByteArray> added = foodRecords(3);
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added[0], referenceRecord(2));
    EXPECT_EQ(added[1], referenceRecord(2));
    EXPECT_EQ(lastBox().text.left(22), QStringLiteral(" 1 Items transferred\r\n"));
}

TEST_F(DietfixTest, ImportWithNothingSelectedWritesNothing)
{
    ASSERT_NE(openImport(), nullptr);
    const QByteArray before = fileBytes(QStringLiteral("reze.dat"));
    importClick("transfercmd");
    EXPECT_EQ(lastBox().text, QStringLiteral("No items selected for import!"));
    EXPECT_EQ(lastBox().buttons, ui::Buttons::Ok);
    EXPECT_EQ(lastBox().title, QString());
    EXPECT_EQ(fileBytes(QStringLiteral("reze.dat")), before);
    // The foods count stays at the two foods that SetUp wrote.
    EXPECT_EQ(state->foods.foodcount(), 2);
}

TEST_F(DietfixTest, MoreThanFiveHundredFoodsAreAllCopied)
{
    std::vector<QByteArray> names;
    std::vector<Food> many;
    for (int i = 0; i < 600; ++i)
        names.push_back(QStringLiteral("Food %1").arg(i, 3, 10, QLatin1Char('0')).toLatin1());
    for (const QByteArray& name : names)
        many.push_back({name.constData(), "1", "2", "3", "4", "1 cup"});
    writeReference(many);
    ASSERT_NE(openImport(), nullptr);
    referenceList()->selectAll();
    importSelection(ui::Answer::Yes);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown().front().text.left(24), QStringLiteral(" 600 Items transferred\r\n"));
    const QList<QByteArray> added = foodRecords(3);
    ASSERT_EQ(added.size(), 600);
    EXPECT_EQ(added.front(), referenceRecord(1));
    EXPECT_EQ(added.back(), referenceRecord(600));

    // All 600 names are printed, over as many sheets as they need.
    const QStringList printed = printtest::pdfTextLines(savedPdf());
    // 601 lines means the header plus all 600 names, however many sheets they span.
    ASSERT_EQ(printed.size(), 601);
    EXPECT_EQ(printed[1].simplified(), QStringLiteral("Food 000"));
    EXPECT_EQ(printed[600].simplified(), QStringLiteral("Food 599"));
}

TEST_F(DietfixTest, ATrailingPartialRecordIsIgnored)
{
    // The 50 trailing bytes are less than one 120-byte record, so the count stays at 8.
    writeReference(referenceFoods, QByteArray(50, 'x'));
    ASSERT_NE(openImport(), nullptr);
    EXPECT_EQ(count(), QStringLiteral(" 8 Foods"));
    EXPECT_EQ(referenceNames(), listed);
}

TEST_F(DietfixTest, CtrlAndShiftClicksSelectSeveralEntries)
{
    ASSERT_NE(openImport(), nullptr);
    auto* list = referenceList();
    const auto at = [&](int row) { return list->visualRect(list->model()->index(row, 0)).center(); };
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, at(5));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, at(3));
    EXPECT_EQ(list->selectionModel()->selectedIndexes().size(), 3);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, at(3));
    EXPECT_EQ(list->selectionModel()->selectedIndexes().size(), 2);

    // A plain click drops the earlier selection. Shift then extends from row 0 to row 3, and
    // Shift+Down extends to row 4.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(3));
    EXPECT_EQ(list->selectionModel()->selectedIndexes().size(), 4);
    QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(list->selectionModel()->selectedIndexes().size(), 5);

    importSelection();
    const QList<QByteArray> added = foodRecords(3);
    ASSERT_EQ(added.size(), 5);
    EXPECT_EQ(added[0], referenceRecord(8)); // Burgundy wine, the first entry
    EXPECT_EQ(added[4], referenceRecord(6)); // Cheese, cheddar, the fifth
}

TEST_F(DietfixTest, WhatsThisToTheCharacter)
{
    ASSERT_NE(openImport(), nullptr);
    importClick("whatsthiscmd");
    // The text must match exactly, including trailing spaces before some CRLFs and the two CRLFs
    // at the end.
    EXPECT_EQ(lastBox().text, QStringLiteral("This is nutritional data from the U.S. Department of \r\n"
                                             "Agriculture foods database.\r\n\r\n"
                                             "As you can see, there are a great many foods \r\n"
                                             "here, some of which will probably be of no\r\n"
                                             "interest to you.\r\n\r\n"
                                             "It is for this reason that the whole list has\r\n"
                                             "not been incorporated into Brevalon, but rather\r\n"
                                             "is made available for your selective use.\r\n\r\n"
                                             "Many of the foods have long and cumbersome\r\n"
                                             "descriptions.  These may be edited for each food\r\n"
                                             "once it has been imported to your Brevalon file.\r\n\r\n"));
    EXPECT_EQ(lastBox().title, QString());
    EXPECT_EQ(lastBox().buttons, ui::Buttons::Ok);
    EXPECT_EQ(lastBox().icon, ui::Icon::None);
}

// Close by its button and by the window manager: the main window is enabled,
// lists the new foods and selects the position it had; a new opening starts
// with empty searches and the whole list.
TEST_F(DietfixTest, CloseByButtonOrWindowManagerReturnsToTheMainWindow)
{
    // 0: its Close button, 1: the window manager, 2: Escape.
    for (const int way : {0, 1, 2}) {
        const bool byWindowManager = way == 1;
        // Selecting Zucchini gives the main list a known position to check after the import window
        // closes.
        clickFood(QStringLiteral("Zucchini"));
        const int zucchini = int(foodNames().indexOf(QStringLiteral("Zucchini")));
        ASSERT_NE(openImport(), nullptr);
        // Each pass imports only "BLUEFISH, cooked", because "blu" plus "fish" leaves one row.
        // Three passes therefore leave three added records.
        EXPECT_EQ(state->listpos, zucchini);
        incremental()->setText(QStringLiteral("blu"));
        string()->setText(QStringLiteral("fish"));
        importClick("gocmd");
        selectRows({0});
        importSelection();

        if (way == 2) {
            // A held Escape repeats; only the fresh press closes.
            QKeyEvent held(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(referenceList(), &held);
            ASSERT_NE(importWindow(), nullptr);
            QTest::keyClick(referenceList(), Qt::Key_Escape);
        } else if (byWindowManager) {
            importWindow()->close();
        } else {
            importClick("quitcmd");
        }
        EXPECT_EQ(importWindow(), nullptr) << way;
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(state->importopen, 0);
        EXPECT_TRUE(foodNames().contains(QStringLiteral("BLUEFISH, cooked")));
        // After closing, the main list has been rebuilt with the new food, yet it still selects
        // the row Zucchini had when the import window opened.
        EXPECT_EQ(control<QListView>("List1")->currentIndex().row(), zucchini);

        ASSERT_NE(openImport(), nullptr);
        EXPECT_EQ(incremental()->text(), QString());
        EXPECT_EQ(string()->text(), QString());
        EXPECT_EQ(referenceNames(), listed);
        importClick("quitcmd");
    }
    EXPECT_EQ(foodRecords(3).size(), 3);
}

// With a dark colour scheme the brownish-red names lie on the pale ground
// they were chosen for.
TEST_F(DietfixTest, TheListCanBeReadWithADarkColourScheme)
{
    const support::DarkPalette dark;
    ASSERT_NE(openImport(), nullptr);
    QListView* list = referenceList();
    const QRect row = list->visualRect(list->model()->index(1, 0));
    // 4.5 is the contrast ratio that WCAG AA requires for normal text.
    EXPECT_GE(support::inkContrast(list->viewport()->grab(row).toImage()), 4.5);
}

TEST_F(DietfixTest, AReferenceFileThatCannotBeReadIsToldAndTheWindowCloses)
{
    for (const bool asDirectory : {false, true}) {
        // The reference file is missing in the first pass and is a directory in the second.
        // Neither can be read as records.
        QFile::remove(path(QStringLiteral("bvuninst.dlm")));
        if (asDirectory) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("bvuninst.dlm")));
        }
        dialogs.clear();
        const QByteArray foodsBefore = fileBytes(QStringLiteral("reze.dat"));

        EXPECT_EQ(openImport(), nullptr) << asDirectory;
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_TRUE(lastBox().text.contains(QStringLiteral("bvuninst.dlm")));
        // The message names the file, the directory in native form, and "make run".
        EXPECT_TRUE(lastBox().text.contains(QDir::toNativeSeparators(QDir(dir.path()).absolutePath())));
        EXPECT_TRUE(lastBox().text.contains(QStringLiteral("make run")));
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(state->importopen, 0);
        EXPECT_EQ(fileBytes(QStringLiteral("reze.dat")), foodsBefore);
        // A failed opening neither creates the file nor removes the directory.
        EXPECT_EQ(QFile::exists(path(QStringLiteral("bvuninst.dlm"))), asDirectory);
    }
}

} // namespace
