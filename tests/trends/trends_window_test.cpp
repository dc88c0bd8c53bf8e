// The trends window and the Goals dialog, opened from the real main window
// by its commands, driven by control name; the status line and the bold days
// of the main window's calendar.
#include "pdftext.h"
#include "rezefixture.h"
#include "tooltest.h"

#include "store/goals.h"
#include "store/numtext.h"
#include "store/trends.h"

#include "ui/monthcalendar.h"

#include <QAction>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QImage>
#include <QPrinterInfo>
#include <QSettings>
#include <QStackedBarSeries>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolTip>

namespace {

// Fixture that writes meal files into the test folder before each test starts the program. Its
// helpers find commands and trends-window controls by object name, and read the table the way the
// data tool prints its CSV.
class TrendsTest : public RezeTest {
protected:
    void SetUp() override
    {
        // Three days of the last week: two meals on 6 March, one the day
        // before yesterday, and an empty meal file yesterday.
        writeMeal("03062026Breakfast", {meal("3.5", "20", "4", "120", " 2 ")});
        // Worked totals for 6 March. Breakfast at 2 servings gives 240 kcal, 7 g fat, 40 g
        // carbohydrate and 8 g protein. The dinner's second record at 0.25 servings adds 0.175
        // kcal, 0.025 g fat, 0.05 g carbohydrate and 0.075 g protein. With the first dinner record
        // that makes 590.175 kcal, 19.225 g fat, 70.05 g carbohydrate and 33.575 g protein.
        writeMeal("03062026Dinner", {meal("12.2", "30", "25.5", "350"), meal(".1", ".2", ".3", ".7", ".25")});
        writeMeal("03042026Lunch", {meal("20", "10", "5", "300")});
        // An empty meal file for 5 March. The day must not count as a day with entries, must not
        // be bolded, and reading must leave the file in place.
        writeMeal("03052026Snack1", {});
        // 10 February lies outside the week but inside the 30-day range, and on another calendar
        // page, which the bold-days test turns to.
        writeMeal("02102026Lunch", {meal("1", "2", "3", "40")});
    }
    // Every record carries the same slot text and the same date. The program still counts 4 March
    // apart from 6 March, so the day a record belongs to comes from its meal file's name. Servings
    // default to one, written with spaces around it.
    static QByteArray meal(const char* fat, const char* carb, const char* prot, const char* cal,
                           const char* servings = " 1 ")
    {
        return storetest::mealRecord("Lunch     ", fat, carb, prot, cal, servings, "03/06/26");
    }
    // Concatenates the records into one file named after the meal, e.g. 03042026Lunch; an empty
    // list writes an empty file.
    void writeMeal(const char* name, const std::vector<QByteArray>& records) const
    {
        QByteArray bytes;
        for (const QByteArray& r : records)
            bytes += r;
        storetest::writeBytes(path(QString::fromLatin1(name)), bytes);
    }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only compile in functions
    // returning void. A missing action is reported and null is returned.
    QAction* action(const char* name) const
    {
        auto* found = window->findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Runs a command as a person can: only when it is there and enabled.
    void command(const char* name) const
    {
        QAction* found = action(name);
        ASSERT_NE(found, nullptr);
        // Fails the test when the command is disabled or the main window is disabled, as it is
        // while a modal window is open. A failed ASSERT returns from this helper only; the test is
        // marked failed and goes on.
        ASSERT_TRUE(found->isEnabled());
        ASSERT_TRUE(window->isEnabled());
        found->trigger();
    }
    // A trends-window control found by object name and cast to W; plain QWidget when no type is
    // given.
    template <class W = QWidget>
    W* trends(const char* name) const
    {
        return controlOf<W>("TrendsWindow", name);
    }
    QTableView* table() const { return trends<QTableView>("daystable"); }
    QChartView* chart() const { return trends<QChartView>("chartview"); }
    void chooseRange(int days) const
    {
        // Selects the item whose data equals `days`. A count no item carries gives findData's -1,
        // which clears the selection.
        auto* box = trends<QComboBox>("rangebox");
        box->setCurrentIndex(box->findData(days));
    }
    ui::MonthCalendar* calendar() const { return control<ui::MonthCalendar>("MonthView1"); }
    // The mouse moved to `at` on the chart, no button held.
    void hover(QPoint at) const
    {
        // The event goes straight to the viewport, which is the widget a QGraphicsView takes mouse
        // events on; no real cursor moves.
        QWidget* viewport = chart()->viewport();
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QString dayStatus() const { return caption("daylbl"); }
    // Builds one row as CSV fields from each cell's display text. The last column instead prints
    // its Qt::UserRole value, or an empty field when the cell has none.
    QStringList tableRow(int row) const
    {
        QStringList cells;
        const QAbstractItemModel* model = table()->model();
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            // The fat share shows one decimal; its exact value is the CSV's.
            cells << (column == model->columnCount() - 1
                          ? (cell.data(Qt::UserRole).isValid()
                                 ? store::plainDecimalText(cell.data(Qt::UserRole).toDouble())
                                 : QString())
                          : cell.data().toString());
        }
        return cells;
    }
};

// The week is opened twice: once closed by the trends window's Quit, once by a window-manager
// close event. Each time the main window is disabled while trends is open, and enabled again
// after. The week runs from 6 March minus six days, 28 February in 2026, to 6 March.
TEST_F(TrendsTest, CtrlTOpensTheWeekEndingOnTheCalendarsDateAndCloseGivesTheMainWindowBack)
{
    start();
    ASSERT_EQ(action("trendsaction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    calendar()->clickDate(QDate(2026, 3, 6));
    for (int round = 0; round < 2; ++round) {
        command("trendsaction");
        ASSERT_NE(openWindow("TrendsWindow"), nullptr);
        EXPECT_FALSE(window->isEnabled());
        EXPECT_EQ(table()->model()->rowCount(), 7);
        EXPECT_EQ(tableRow(0).first(), "2026-02-28");
        EXPECT_EQ(tableRow(6).first(), "2026-03-06");
        if (round == 0) {
            trigger("quitcmd", "TrendsWindow");
        } else {
            QCloseEvent close; // the window manager's close
            QApplication::sendEvent(openWindow("TrendsWindow"), &close);
        }
        EXPECT_EQ(openWindow("TrendsWindow"), nullptr);
        EXPECT_TRUE(window->isEnabled());
    }
}

TEST_F(TrendsTest, TheTableHoldsTheRowsOfTheDataToolsCsv)
{
    start();
    command("trendsaction");
    for (int days : {30, 7, 90, 365}) {
        chooseRange(days);
        // The span ends today and holds `days` days inclusive: for 7 it starts six days back.
        const QDate from = today().addDays(1 - days);
        const storetest::ToolRun csv = storetest::runTool(
            {"-C", dir.path(), "trends", from.toString("MMddyyyy"), today().toString("MMddyyyy"), "--csv"});
        ASSERT_EQ(csv.status, 0) << csv.err.toStdString();
        // The tool ends lines with CRLF, so the split yields the header first and an empty string
        // last.
        QStringList rows = csv.out.split("\r\n");
        rows.removeFirst(); // the header
        rows.removeLast();  // after the last line end
        ASSERT_EQ(table()->model()->rowCount(), rows.size()) << days;
        for (int row = 0; row < rows.size(); ++row)
            ASSERT_EQ(tableRow(row).join(','), rows[row]) << days;
    }
    // Reading left the empty meal file as it was.
    EXPECT_TRUE(QFileInfo::exists(path("03052026Snack1")));
}

// Averages divide by the 2 days with entries, not by 7. Calories: (590.175 + 300) / 2 = 445.09.
// Fat: (19.225 + 20) / 2 = 19.61. Carbohydrate: (70.05 + 10) / 2 = 40.03. Protein: (33.575 + 5) /
// 2 = 19.29. The 39.7 % fat share is taken from the averages (19.61 × 9 / 445.09), not the mean of
// 29 % and 60 %.
TEST_F(TrendsTest, AveragesOverTheDaysWithEntriesAndTheGoalsKept)
{
    // Goals in the order calories, fat share, carbohydrate, protein, as the Goals dialog test
    // fixes it: 500 kcal, 30 %, none, 20 g. Calories are within goal only on 4 March (300 against
    // 590). Fat share is within only on 6 March (29 % against 60 %). The unset carbohydrate goal
    // gets no count.
    ASSERT_TRUE(store::saveGoals(dir.path(), {500, 30, std::nullopt, 20}).ok());
    start();
    command("trendsaction");
    // 6 March: 590.175 kcal, 19.225 g fat (29 %), 33.575 g protein;
    // 4 March: 300 kcal, 20 g fat (60 %), 5 g protein.
    EXPECT_EQ(trends<QLabel>("summarylbl")->text(),
              "Averages over 2 days with entries: 445.1 kcal, fat 19.6 g (39.7 % of calories), carbohydrate 40.0 g, "
              "protein 19.3 g\n"
              "Within goals: calories on 1 of 2 days, fat share on 1 of 2 days, protein on 1 of 2 days");
}

TEST_F(TrendsTest, DoubleClickingABarOrEnterOnARowSetsTheCalendar)
{
    start();
    command("trendsaction");
    // 4 March, the fifth bar of the week: double-clicked in the middle of
    // its stack.
    QChart* shown = chart()->chart();
    auto* bars = qobject_cast<QStackedBarSeries*>(shown->series().first());
    ASSERT_NE(bars, nullptr);
    // Bar 4 is 4 March when counting from 28 February as 0. 150 kcal is half its 300 kcal stack,
    // so the point lies inside the bar. mapToPosition gives scene coordinates, which mapFromScene
    // turns into viewport coordinates for the click.
    const QPointF middle = shown->mapToPosition(QPointF(4, 150), bars);
    const QPoint at = chart()->mapFromScene(middle);
    QTest::mouseDClick(chart()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(calendar()->value(), QDate(2026, 3, 4));
    EXPECT_EQ(control<QLineEdit>("datetxt")->text(), "03/04/26");

    // The keyboard way: Enter on the row of 1 March.
    table()->setFocus();
    // Row 1 is 1 March, a day with no entries; Enter sets the calendar there too.
    table()->setCurrentIndex(table()->model()->index(1, 0));
    QTest::keyClick(table(), Qt::Key_Return);
    EXPECT_EQ(calendar()->value(), QDate(2026, 3, 1));
    // The trends window stays open over the main window.
    EXPECT_NE(openWindow("TrendsWindow"), nullptr);
    trigger("quitcmd", "TrendsWindow");
    // The meal area shows the chosen day's meal now.
    EXPECT_EQ(control<QLineEdit>("datetxt")->text(), "03/01/26");
}

TEST_F(TrendsTest, HoveringABarShowsThatDaysTotals)
{
    start();
    command("trendsaction");
    QChart* shown = chart()->chart();
    auto* bars = qobject_cast<QStackedBarSeries*>(shown->series().first());
    ASSERT_NE(bars, nullptr);
    // Over the last bar, 6 March, then away from every bar.
    hover(chart()->mapFromScene(shown->mapToPosition(QPointF(6, 300), bars)));
    // qWaitFor keeps processing events until the tooltip shows, or returns false after two
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
    EXPECT_EQ(QToolTip::text(), "Fri 6 Mar 2026: 3 entries, 590.2 kcal; fat 19.2 g (29.3 %), carbohydrate 70.0 g, "
                                "protein 33.6 g");
    // x 1 is 1 March, which has no entries and so no bar at 300 kcal; the tooltip must go.
    hover(chart()->mapFromScene(shown->mapToPosition(QPointF(1, 300), bars)));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

TEST_F(TrendsTest, ExportsThePngOfTheChartsSizeOrAPdfAndRefusesOtherEndings)
{
    start();
    command("trendsaction");
    chooseRange(30);
    dialogs.chooseNext(path("chart.png"));
    trigger("exportcmd", "TrendsWindow");
    const QImage image(path("chart.png"));
    ASSERT_FALSE(image.isNull());
    // The PNG matches the chart view in device pixels: an 800×600 view at ratio 2 would give
    // 1600×1200.
    EXPECT_EQ(image.size(), chart()->size() * chart()->devicePixelRatio());
    EXPECT_EQ(dialogs.shown().back().kind, ui::ScriptedDialogs::Kind::File);

    dialogs.chooseNext(path("chart.pdf"));
    trigger("exportcmd", "TrendsWindow");
    EXPECT_TRUE(storetest::readBytes(path("chart.pdf")).startsWith("%PDF"));
    // pdftotext finding kcal shows that the chart's text went into the PDF as text.
    EXPECT_TRUE(printtest::runPoppler("pdftotext", {path("chart.pdf"), "-"}).contains("kcal"));

    const qsizetype boxes = dialogs.shown().size();
    dialogs.chooseNext(path("chart.jpg"));
    trigger("exportcmd", "TrendsWindow");
    EXPECT_FALSE(QFileInfo::exists(path("chart.jpg")));
    // Two new boxes are recorded, the file dialog and the refusal naming the allowed endings, and
    // nothing is written.
    ASSERT_EQ(dialogs.shown().size(), boxes + 2);
    EXPECT_TRUE(dialogs.shown().back().text.contains(".png or .pdf"));

    // A folder that does not exist: told, and nothing written.
    dialogs.chooseNext(path("missing/chart.png"));
    trigger("exportcmd", "TrendsWindow");
    EXPECT_TRUE(dialogs.shown().back().text.startsWith("Cannot write " + path("missing/chart.png")))
        << dialogs.shown().back().text.toStdString();
    // Cancel writes nothing and says nothing.
    const qsizetype before = dialogs.shown().size();
    // With no chooseNext this time, the scripted file dialog gets no answer. Only that dialog is
    // recorded, with no message after it.
    trigger("exportcmd", "TrendsWindow");
    EXPECT_EQ(dialogs.shown().size(), before + 1);
    // Only the PNG and the PDF from the first two exports exist.
    EXPECT_EQ(QDir(dir.path()).entryList({"chart*"}), (QStringList{"chart.pdf", "chart.png"}));
}

TEST_F(TrendsTest, PrintWithoutAPrinterSavesThePdfAndSaysWhere)
{
    // With a default printer the job would go to it, so there is no PDF fallback to check.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this system has a printer";
    start();
    command("trendsaction");
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    // Points HOME and XDG_CONFIG_HOME into the test folder, so the PDF lands in the test folder's
    // Documents rather than the user's.
    qputenv("HOME", QFile::encodeName(dir.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(".config")));
    trigger("printcmd", "TrendsWindow");
    // Restored right after the command, before any ASSERT can return early. An unset
    // XDG_CONFIG_HOME is unset again rather than set empty.
    qputenv("HOME", home);
    if (config.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", config);

    // The pattern leaves the varying part of the name open; exactly one such PDF must exist.
    const QStringList pdfs = QDir(path("Documents")).entryList({"Brevalon trends *.pdf"}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(dialogs.shown().back().text.contains(QDir(path("Documents")).filePath(pdfs[0])));
    const QString text = printtest::runPoppler("pdftotext", {QDir(path("Documents")).filePath(pdfs[0]), "-"});
    EXPECT_TRUE(text.contains("BREVALON TRENDS")) << text.toStdString();
    EXPECT_TRUE(text.contains("Averages over 2 days with entries")) << text.toStdString();
    EXPECT_TRUE(text.contains("kcal")) << text.toStdString(); // the chart's axis
}

TEST_F(TrendsTest, TheStatusLineShowsTheChosenDayAgainstTheGoalsAndFollowsEveryChange)
{
    writeFoods({{"Bread", "1", "20", "3", "100", "1 slice"}});
    ASSERT_TRUE(store::saveGoals(dir.path(), {2000, 30, std::nullopt, std::nullopt}).ok());
    start();
    // These are 6 March's totals: 590 of 2,000 kcal with 1,410 left, and a fat share of 19.225 × 9
    // / 590.175, shown as 29 %.
    EXPECT_EQ(dayStatus(), "590 of 2,000 kcal, 1,410 left; fat 29 % of 30 %; carbs 70 g; protein 34 g");
    clickFood("Bread");
    addCurrentFood("2");
    // Two slices add 200 kcal, 2 g fat, 40 g carbohydrate and 6 g protein. That gives 790 kcal, a
    // fat share of 21.225 × 9 / 790.175 shown as 24 %, 110 g carbohydrate, and 39.6 g protein
    // shown as 40 g.
    EXPECT_EQ(dayStatus(), "790 of 2,000 kcal, 1,210 left; fat 24 % of 30 %; carbs 110 g; protein 40 g");
    calendar()->clickDate(QDate(2026, 3, 3));
    // 3 March has no entries, and with zero calories the fat part is left out of the line.
    EXPECT_EQ(dayStatus(), "0 of 2,000 kcal, 2,000 left; carbs 0 g; protein 0 g");
}

TEST_F(TrendsTest, TheCalendarShowsTheDaysWithEntriesInBold)
{
    writeFoods({{"Bread", "1", "20", "3", "100", "1 slice"}});
    start();
    const auto bold = [&](QDate day) { return calendar()->dateTextFormat(day).fontWeight() == QFont::Bold; };
    EXPECT_TRUE(bold(QDate(2026, 3, 6)));
    EXPECT_TRUE(bold(QDate(2026, 3, 4)));
    EXPECT_FALSE(bold(QDate(2026, 3, 5))); // its one meal file is empty
    EXPECT_FALSE(bold(QDate(2026, 3, 3)));

    calendar()->clickDate(QDate(2026, 3, 3));
    clickFood("Bread");
    addCurrentFood("1");
    // The first entry on 3 March bolds that day at once, with no restart.
    EXPECT_TRUE(bold(QDate(2026, 3, 3)));
    // Another month's page marks its own days.
    calendar()->setCurrentPage(2026, 2);
    EXPECT_TRUE(bold(QDate(2026, 2, 10)));
}

TEST_F(TrendsTest, TheStatusLineSitsUnderTheWindowsControls)
{
    start();
    auto* status = control<QStatusBar>("statusline");
    auto* form = control<QWidget>("RezeForm"); // the specified controls, under the menu bar
    // The form is 524 pixels high. The status bar starts on the next pixel row, the window ends on
    // the status bar's last row, and Quit lies inside the form.
    EXPECT_EQ(form->height(), 524);
    EXPECT_EQ(status->geometry().top(), form->geometry().bottom() + 1);
    EXPECT_EQ(window->height(), status->geometry().bottom() + 1);
    EXPECT_EQ(control<QPushButton>("quitcmd")->geometry().bottom() < 524, true);
    EXPECT_FALSE(control<QLabel>("daylbl")->accessibleName().isEmpty());
}

// --- The Goals dialog.

class GoalsTest : public TrendsTest {
protected:
    // A line edit of the Goals dialog, found by object name.
    QLineEdit* box(const char* name) const { return controlOf<QLineEdit>("GoalsDialog", name); }
    // Reads the goals file back through the store; a load failure fails the test and returns a
    // default-constructed Goals.
    store::Goals stored() const
    {
        store::Goals goals;
        EXPECT_TRUE(store::loadGoals(dir.path(), goals).ok());
        return goals;
    }
};

// Before any goals are saved, the calories box is empty and the fat share box shows 30. Blanking a
// box clears that goal, and the spaces around 62.5 are accepted. Afterwards the status line adds
// "of" only where a goal is set.
TEST_F(GoalsTest, OkWritesTheChangedGoalsAndTheStatusLineFollows)
{
    start();
    command("goalsaction");
    ASSERT_NE(openWindow("GoalsDialog"), nullptr);
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(box("caloriesbox")->text(), "");
    EXPECT_EQ(box("fatsharebox")->text(), "30");
    box("caloriesbox")->setText("2000");
    box("proteinbox")->setText(" 62.5 ");
    box("fatsharebox")->setText("");
    trigger("okcmd", "GoalsDialog");
    EXPECT_EQ(openWindow("GoalsDialog"), nullptr);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(stored(), (store::Goals{2000, std::nullopt, std::nullopt, 62.5}));
    EXPECT_EQ(dayStatus(), "590 of 2,000 kcal, 1,410 left; fat 29 %; carbs 70 g; protein 34 of 62.5 g");
    // A valid OK shows no message box.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(GoalsTest, AValueThatIsNoGoalIsRefusedAndNothingWritten)
{
    start();
    // Zero, a negative, a word and a number with a thousands comma are each refused. The dialog
    // stays open and no goals file appears. Cancel then gives the main window back for the next
    // value.
    for (const char* bad : {"0", "-1", "lots", "2,000"}) {
        command("goalsaction");
        box("carbsbox")->setText(QString::fromLatin1(bad));
        // Cleared just before OK, so the refusal is the only recorded box.
        dialogs.clear();
        trigger("okcmd", "GoalsDialog");
        ASSERT_EQ(dialogs.shown().size(), 1u) << bad;
        EXPECT_TRUE(dialogs.shown()[0].text.contains("above 0")) << dialogs.shown()[0].text.toStdString();
        EXPECT_NE(openWindow("GoalsDialog"), nullptr) << bad;
        // Focus returns to the refused box, or no widget has focus at all.
        EXPECT_TRUE(box("carbsbox")->hasFocus() || !QApplication::focusWidget());
        EXPECT_FALSE(QFileInfo::exists(path("goals.conf"))) << bad;
        trigger("cancelcmd", "GoalsDialog");
        EXPECT_TRUE(window->isEnabled());
    }
}

TEST_F(GoalsTest, CancelAndTheWindowManagersCloseWriteNothing)
{
    start();
    command("goalsaction");
    box("caloriesbox")->setText("1800");
    trigger("cancelcmd", "GoalsDialog");
    command("goalsaction");
    box("caloriesbox")->setText("1800");
    QCloseEvent close;
    QApplication::sendEvent(openWindow("GoalsDialog"), &close);
    EXPECT_EQ(openWindow("GoalsDialog"), nullptr);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(path("goals.conf")));
}

// OK must not write back the protein value the dialog loaded. The 70 the data tool stored
// meanwhile stays, beside the 1800 typed here.
TEST_F(GoalsTest, AGoalAnotherProgramSetMeanwhileIsKept)
{
    start();
    command("goalsaction");
    box("caloriesbox")->setText("1800");
    // The data tool sets the protein goal while the dialog is open.
    ASSERT_EQ(storetest::runTool({"-C", dir.path(), "goals", "--protein", "70"}).status, 0);
    trigger("okcmd", "GoalsDialog");
    EXPECT_EQ(stored(), (store::Goals{1800, 30, std::nullopt, 70}));
}

} // namespace
