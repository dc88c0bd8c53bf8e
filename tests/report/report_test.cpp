// The history report window: its controls, the range buttons and their
// enabling rules, closing, printing, and a meal file it cannot read.
#include "darkpalette.h"
#include "reportfixture.h"

#include "store/history.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPrinterInfo>
#include <QTest>

namespace {

using reporttest::record;

struct ControlCase {
    const char* name;
    const char* caption;
    const char* tip;
};

TEST_F(ReportTest, ControlsCarryTheirCaptionsTipsFontsAndNames)
{
    open();
    const ControlCase buttons[] = {{"Command1", "1", "Week ending today"},
                                   {"Command2", "2", "Two weeks ending today"},
                                   {"Command3", "3", "Three weeks ending today"},
                                   {"Command4", "4", "Four weeks ending today"},
                                   {"prevcmd", "<", "Previous day"},
                                   {"todaycmd", "Today ", "See today only"},
                                   {"nextcmd", ">", "Next day"},
                                   {"printcmd", "Print", " Print the above list as it appears "},
                                   {"quitcmd", "Close", " Leave the report form "}};
    for (const ControlCase& c : buttons) {
        auto* button = control<QPushButton>(c.name);
        EXPECT_EQ(button->text(), QString::fromLatin1(c.caption)) << c.name;
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(c.tip)) << c.name;
        EXPECT_FALSE(button->accessibleName().isEmpty()) << c.name;
    }
    const ControlCase labels[] = {{"Label3", "# Weeks to view: ", ""},
                                  {"Label5", " Day to view: ", ""},
                                  {"Label1", "From ", ""},
                                  {"Label2", "To ", ""},
                                  {"Label4", "   Fat(g)             Carbs(g)         Protein(g)      Calories", ""}};
    for (const ControlCase& c : labels)
        EXPECT_EQ(control<QLabel>(c.name)->text(), QString::fromLatin1(c.caption)) << c.name;
    for (const char* name : {"Label3", "Label5", "Label1", "Label2"})
        EXPECT_TRUE(control<QLabel>(name)->alignment() & Qt::AlignRight) << name;
    EXPECT_EQ(control<QLabel>("Label4")->palette().color(QPalette::WindowText), QColor(0, 0, 192));
    EXPECT_FALSE(control<QLabel>("Image1")->pixmap().isNull());

    for (const char* name : {"prevcmd", "nextcmd"}) {
        EXPECT_TRUE(control(name)->font().bold()) << name;
        EXPECT_EQ(control(name)->font().pointSizeF(), 8.25) << name;
    }
    const QFont listFont = control("List1")->font();
    EXPECT_EQ(listFont.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(listFont.pointSizeF(), 9.75);
    EXPECT_TRUE(QFontInfo(listFont).fixedPitch());

    for (const char* name : {"fromtxt", "totext"}) {
        EXPECT_FALSE(enabled(name)) << name;
        EXPECT_FALSE(control(name)->accessibleName().isEmpty()) << name;
    }
    EXPECT_TRUE(window->windowTitle().isEmpty());
    // Label4 lies over the list's right part.
    EXPECT_GT(control("Label4")->x(), control("List1")->x() + control("List1")->width() / 4);
    EXPECT_LT(control("Label4")->geometry().bottom(), control("List1")->y());
}

// Load shows the window and the week ending today: today and the seven days
// before it, eight days in all.
TEST_F(ReportTest, LoadListsTheEightDaysEndingTodayWithTheMainWindowDisabled)
{
    writeMeal("02262026Lunch", record("Lunch     ", "1", "1", "1", "10"));
    writeMeal("02272026Lunch", record("Lunch     ", "2", "2", "2", "20"));
    writeMeal("03062026Dinner", record("Dinner    ", "3", "3", "3", "30"));
    open();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_EQ(box("fromtxt"), "02/27/2026");
    EXPECT_EQ(box("totext"), "03/06/2026");
    EXPECT_FALSE(enabled("prevcmd"));
    EXPECT_FALSE(enabled("nextcmd"));
    EXPECT_EQ(lines(), QStringList({"Fri Feb 27", "   Lunch                    002.0   002.0   002.0   20.0", "",
                                    "Fri Mar 06", "   Dinner                   003.0   003.0   003.0   30.0", "",
                                    QString(58, '-'), "   TOTALS:                  005.0   005.0   005.0   50.0", "",
                                    "  Calories from fat: 45", "% Calories from fat: 90.00%"}));
    EXPECT_TRUE(dialogs.shown().empty());
}

struct WeekCase {
    const char* button;
    const char* from;
};

TEST_F(ReportTest, WeekButtonsEndTodayAndDisableTheDayButtons)
{
    writeMeal("02062026Snack1", record("Snack1    ", "1", "1", "1", "10")); // 28 days before today
    open();
    for (const WeekCase& c : {WeekCase{"Command1", "02/27/2026"}, WeekCase{"Command2", "02/20/2026"},
                              WeekCase{"Command3", "02/13/2026"}, WeekCase{"Command4", "02/06/2026"}}) {
        click("todaycmd");
        ASSERT_TRUE(enabled("prevcmd"));
        click(c.button);
        EXPECT_EQ(box("fromtxt"), QString::fromLatin1(c.from)) << c.button;
        EXPECT_EQ(box("totext"), "03/06/2026") << c.button;
        EXPECT_FALSE(enabled("prevcmd")) << c.button;
        EXPECT_FALSE(enabled("nextcmd")) << c.button;
    }
    // Four weeks reach the 28th day before today.
    EXPECT_EQ(lines().first(), "Fri Feb 06");
}

TEST_F(ReportTest, TodayThenDayByDayFromTheFromBoxAcrossTheYearsEnd)
{
    writeMeal("01012027Breakfast", record("Breakfast ", "1", "2", "3", "40"));
    clock.set(QDate(2026, 12, 31));
    open();
    click("todaycmd");
    EXPECT_EQ(box("fromtxt"), "12/31/2026");
    EXPECT_EQ(box("totext"), "12/31/2026");
    EXPECT_TRUE(enabled("prevcmd"));
    EXPECT_TRUE(enabled("nextcmd"));

    click("nextcmd");
    EXPECT_EQ(box("fromtxt"), "01/01/2027");
    EXPECT_EQ(box("totext"), "01/01/2027");
    EXPECT_EQ(lines().mid(0, 2),
              QStringList({"Fri Jan 01", "   Breakfast                001.0   002.0   003.0   40.0"}));

    click("prevcmd");
    click("prevcmd");
    EXPECT_EQ(box("fromtxt"), "12/30/2026");
    EXPECT_EQ(box("totext"), "12/30/2026");
    EXPECT_EQ(lines().size(), 4);    // nothing that day
    EXPECT_TRUE(enabled("nextcmd")); // stays enabled until a week button
}

TEST_F(ReportTest, AnEmptyMealFileInTheRangeIsDeleted)
{
    writeMeal("03042026Snack3", {});
    open();
    EXPECT_FALSE(QFile::exists(path("03042026Snack3")));
    EXPECT_EQ(lines().size(), 4);
}

// Close, Escape and the window manager's close all leave the same way.
TEST_F(ReportTest, CloseEscapeAndTheWindowManagerEnableTheMainWindowAgain)
{
    for (int way = 0; way < 3; ++way) {
        open();
        ASSERT_FALSE(mainWindow.isEnabled());
        if (way == 0)
            click("quitcmd");
        else if (way == 1) {
            // A held Escape repeats; only the fresh press closes.
            QKeyEvent held(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(control("List1"), &held);
            ASSERT_TRUE(window->isVisible());
            QTest::keyClick(control("List1"), Qt::Key_Escape); // from inside the list too
        } else
            window->close();
        EXPECT_FALSE(window->isVisible()) << way;
        EXPECT_TRUE(mainWindow.isEnabled()) << way;
    }
}

TEST_F(ReportTest, AMealFileThatCannotBeReadIsNamedAfterTheListIsBuilt)
{
    writeMeal("03062026Breakfast", record("Breakfast ", "1", "2", "3", "40"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("03052026Dinner")); // unreadable, also for root
    open();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown()[0].text.contains("03052026Dinner")) << dialogs.shown()[0].text.toStdString();
    EXPECT_EQ(lines().first(), "Fri Mar 06");
    EXPECT_TRUE(QFileInfo(path("03052026Dinner")).isDir());
}

// With no printer on the system, Print saves the page as a PDF file in the
// documents folder and says where.
TEST_F(ReportTest, PrintWithoutAPrinterSavesThePageAndSaysWhere)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this system has a printer";
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(dir.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(".config")));
    writeMeal("03062026Breakfast", record("Breakfast ", "3.5", "20", "4", "120", " 2 "));
    open();
    click("printcmd");
    qputenv("HOME", home);
    if (config.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", config);

    ASSERT_EQ(dialogs.shown().size(), 1u);
    const QString text = dialogs.shown()[0].text;
    const QStringList pdfs = QDir(path("Documents")).entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QDir(path("Documents")).filePath(pdfs[0]))) << text.toStdString();

    // No website is set: the page ends with the list, without the address
    // of the about page on this computer (a set address is checked with the
    // data tool, in a process of its own).
    QStringList expected = lines();
    expected.prepend(QString());
    expected.prepend(QStringLiteral("BREVALON SUMMARY"));
    EXPECT_EQ(printtest::pdfLines(QDir(path("Documents")).filePath(pdfs[0])), expected);
}

// With a dark colour scheme the blue column heading lies on the light ground
// it was chosen for.
TEST_F(ReportTest, TheHeadingCanBeReadWithADarkColourScheme)
{
    const support::DarkPalette dark;
    open();
    QWidget* heading = control("Label4");
    const QImage shown = window->grab(heading->geometry()).toImage();
    EXPECT_GE(support::inkContrast(shown), 4.5);
}

} // namespace
