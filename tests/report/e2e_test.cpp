// End to end: the real brevalon on a virtual X server. History opens the
// report over the disabled main window; Print, with no printer on the system,
// saves the page as a PDF file in the documents folder; Close gives the main
// window back, which then takes a click and a new meal entry.
#include "pdftext.h"
#include "xsession.h"

#include "store/foodtexts.h"
#include "store/records.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class ReportEndToEnd : public xsession::ProgramTest {
protected:
    void SetUp() override
    {
        xsession::ProgramTest::SetUp();
        // The documents folder is <HOME>/Documents.
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral(".config")));
    }
    // The program's visible window of the given size (tool tips are windows
    // too); waits for it.
    QString windowSized(int width, int height)
    {
        const QString size = QStringLiteral("WIDTH=%1\nHEIGHT=%2").arg(width).arg(height);
        for (int tries = 0; tries < 50; ++tries) {
            const QStringList ids =
                xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                         QString::number(program.processId()), QStringLiteral("")})
                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const QString& id : ids) {
                if (xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}).contains(size))
                    return id;
            }
            QThread::msleep(200);
        }
        return {};
    }
    void keys(const QString& window, const QStringList& names)
    {
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} + names);
        QThread::msleep(300);
    }
};

TEST_F(ReportEndToEnd, HistoryTwoWeeksPrintToPdfCloseAndTheMainWindowWorks)
{
    const QDate today = QDate::currentDate();
    {
        QFile foods(dir.filePath(QStringLiteral("reze.dat")));
        ASSERT_TRUE(foods.open(QIODevice::WriteOnly));
        for (const auto& food : {store::makeFoodRecord(u"Apple", u"0", u"25", u"0", u"95", u"1 medium"),
                                 store::makeFoodRecord(u"Hot dog", u"5", u"20", u"3", u"120", u"1 each")}) {
            const auto bytes = store::toBytes(food);
            foods.write(bytes.data(), qint64(bytes.size()));
        }
        // A lunch ten days ago: in the two weeks, not in the first week.
        QFile lunch(dir.filePath(today.addDays(-10).toString(QStringLiteral("MMddyyyy")) + QStringLiteral("Lunch")));
        ASSERT_TRUE(lunch.open(QIODevice::WriteOnly));
        lunch.write(QByteArray("Lunch     ") + QByteArray(10, ' ') + QByteArray("Hot dog").leftJustified(65, ' ') +
                    "5    20   3    120  " + " 2 " + QByteArray(100, '\0'));
    }

    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path());
    program.start(QStringLiteral(BREVALON_PROGRAM), {QStringLiteral("-C"), dir.path()});
    ASSERT_TRUE(program.waitForStarted());
    const QString main = windowNamed(QStringLiteral("Brevalon"));
    ASSERT_FALSE(main.isEmpty());
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), main});
    QThread::msleep(4500); // the start-up panel

    clickAt(main, 68, 392 + xsession::kMenuBarHeight); // History
    const QString report = windowSized(576, 460);
    ASSERT_FALSE(report.isEmpty()) << "the report did not open";
    // Its title is empty: the title bar and the task list show the program's name.
    EXPECT_EQ(xdotool({QStringLiteral("getwindowname"), report}), QStringLiteral("Brevalon"));
    clickAt(report, 448, 24);  // 2: two weeks ending today
    clickAt(report, 444, 432); // Print
    const QString saved = windowNamed(QStringLiteral("reze"));
    ASSERT_FALSE(saved.isEmpty());
    keys(saved, {QStringLiteral("Return")});

    const QStringList pdfs = QDir(dir.filePath(QStringLiteral("Documents"))).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(pdfs.size(), 1);
    const QStringList printed = printtest::pdfLines(dir.filePath(QStringLiteral("Documents/") + pdfs[0]));
    ASSERT_GE(printed.size(), 4);
    EXPECT_EQ(printed[0], QStringLiteral("BREVALON SUMMARY"));
    EXPECT_EQ(printed[2], today.addDays(-10).toString(QStringLiteral("ddd MMM dd")));
    EXPECT_EQ(printed[3], QStringLiteral("   Lunch                    010.0   040.0   006.0   240.0"));

    clickAt(report, 524, 432); // Close
    // The main window takes input again: the second food, two servings of
    // it for today's breakfast.
    clickAt(main, 60, 61 + xsession::kMenuBarHeight);
    clickAt(main, 312, 336 + xsession::kMenuBarHeight);
    const QString question = windowNamed(QStringLiteral("Add To Meal"));
    ASSERT_FALSE(question.isEmpty());
    keys(question, {QStringLiteral("2"), QStringLiteral("Return")});
    clickAt(main, 728, 460 + xsession::kMenuBarHeight); // Quit
    ASSERT_TRUE(program.waitForFinished(10000)) << "brevalon did not end on Quit";

    QFile breakfast(dir.filePath(today.toString(QStringLiteral("MMddyyyy")) + QStringLiteral("Breakfast")));
    ASSERT_TRUE(breakfast.open(QIODevice::ReadOnly));
    EXPECT_EQ(breakfast.readAll().mid(20, 7), QByteArray("Hot dog"));
}

} // namespace
