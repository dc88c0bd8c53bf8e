// End to end: the real brevalon on a virtual X server. Ctrl+T opens the
// trends window, the range box goes to 30 days, and the chart is exported as
// a PNG through the file dialog, as a person would do it.
#include "pdftext.h"
#include "testfiles.h"
#include "xsession.h"

#include <QColor>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QThread>
#include <gtest/gtest.h>

#include <set>

namespace {

class TrendsEndToEnd : public xsession::ProgramTest {};

TEST_F(TrendsEndToEnd, OpenTrendsSwitchTo30DaysAndExportThePng)
{
    // A meal on every third day of the last month.
    const QDate today = QDate::currentDate();
    for (int i = 0; i < 30; i += 3) {
        const QDate day = today.addDays(-i);
        storetest::writeBytes(dir.filePath(day.toString("MMddyyyy") + "Dinner"),
                              storetest::mealRecord("Dinner    ", "12.2", "30", "25.5", "350", " 1 ",
                                                    day.toString("MM/dd/yy").toLatin1().constData()));
    }
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path());
    program.start(QStringLiteral(BREVALON_PROGRAM), {QStringLiteral("-C"), dir.path()});
    ASSERT_TRUE(program.waitForStarted());
    xsession::Xdotool x(env);
    const QString main = x.windowNamed("Brevalon");
    ASSERT_FALSE(main.isEmpty());
    x.focus(main);
    QThread::msleep(500);

    x.keys({"ctrl+t"});
    const QString trends = x.windowNamed("Brevalon Trends");
    ASSERT_FALSE(trends.isEmpty());
    x.focus(trends);
    x.keys({"Down"}); // the range box has the focus: 7 days to 30

    x.keys({"alt+e"});
    const QString dialog = x.windowNamed("Export Chart");
    ASSERT_FALSE(dialog.isEmpty());
    x.focus(dialog);
    const QString png = dir.filePath("month.png");
    x.keys({"ctrl+a"});
    x.type(png);
    x.keys({"Return"});
    for (int wait = 0; wait < 50 && !QFileInfo::exists(png); ++wait)
        QThread::msleep(100);

    const QImage image(png);
    ASSERT_FALSE(image.isNull()) << "no picture at " << png.toStdString();
    // The chart: most of the window, and not one colour.
    const QString geometry = x.run({"getwindowgeometry", trends});
    const QRegularExpressionMatch size = QRegularExpression("Geometry: (\\d+)x(\\d+)").match(geometry);
    ASSERT_TRUE(size.hasMatch()) << geometry.toStdString();
    EXPECT_GT(image.width(), size.captured(1).toInt() / 3);
    EXPECT_LT(image.width(), size.captured(1).toInt());
    EXPECT_GT(image.height(), size.captured(2).toInt() / 2);
    EXPECT_LT(image.height(), size.captured(2).toInt());
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int xAt = 0; xAt < image.width(); xAt += 7)
            colours.insert(image.pixel(xAt, y));
    EXPECT_GT(colours.size(), 5u);

    // The range is the 30 days: the PDF export carries the chart's title.
    x.focus(trends);
    x.keys({"alt+e"});
    x.focus(x.windowNamed("Export Chart"));
    const QString pdf = dir.filePath("month.pdf");
    x.keys({"ctrl+a"});
    x.type(pdf);
    x.keys({"Return"});
    for (int wait = 0; wait < 50 && !QFileInfo::exists(pdf); ++wait)
        QThread::msleep(100);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_TRUE(printtest::runPoppler("pdftotext", {pdf, "-"})
                    .simplified()
                    .contains(english.toString(today.addDays(-29), "d MMM yyyy") + " to " +
                              english.toString(today, "d MMM yyyy")));

    // Escape closes the trends window; the main window takes Ctrl+T again.
    x.focus(trends);
    x.keys({"Escape"});
    x.focus(main);
    x.keys({"ctrl+t"});
    EXPECT_FALSE(x.windowNamed("Brevalon Trends").isEmpty());
}

} // namespace
