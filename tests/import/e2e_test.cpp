// End to end: the real brevalon on a virtual X server with the shipped
// reference file. Import Foods, find "blu", pick two foods with Ctrl+click,
// import them without printing, close; the two foods are at the end of
// reze.dat and listed in the main window, where one goes straight into a meal.
#include "store/fields.h"
#include "store/referencefoods.h"

#include "xsession.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(ImportEndToEnd, FindTwoBlueberriesImportThemAndEatOne)
{
    xsession::VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(SHIPPED_REFERENCE), dir.filePath(QStringLiteral("bvuninst.dlm"))));
    store::ReferenceFoods reference;
    ASSERT_TRUE(reference.load(dir.filePath(QStringLiteral("bvuninst.dlm"))).ok());
    const std::vector<int> blu = reference.makelist(QStringLiteral("BLU"), {});
    ASSERT_GE(blu.size(), 2u);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("BREVALON_REGISTRY"), dir.filePath(QStringLiteral("registry.reg")));
    const xsession::Xdotool x(env);

    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path());
    program.start(QStringLiteral(BREVALON_PROGRAM), {QStringLiteral("-C"), dir.path()});
    ASSERT_TRUE(program.waitForStarted());
    const QString main = x.windowNamed(QStringLiteral("Brevalon"));
    ASSERT_FALSE(main.isEmpty());
    x.focus(main);
    // The start-up panel covers the lower buttons for its first four seconds.
    QThread::msleep(4500);

    x.clickAt(main, 728, 400 + xsession::kMenuBarHeight); // Import Foods
    const QString import = x.windowNamed(QStringLiteral("Brevalon Import Foods"));
    ASSERT_FALSE(import.isEmpty());
    x.focus(import);
    x.clickAt(import, 190, 393); // the incremental box
    x.type(QStringLiteral("blu"));
    // The first two entries (rows of 14 pixels from y = 41), the second with Ctrl.
    x.clickAt(import, 80, 47);
    x.clickAt(import, 80, 61, QStringLiteral("ctrl"));
    x.clickAt(import, 168, 444); // Import Selection(s) to Brevalon Database
    QThread::msleep(500);
    x.keys({QStringLiteral("Escape")}); // No to "Print a list of transferred items?"
    x.clickAt(import, 408, 444);        // Close

    // The main window lists them: find them there and add the first to the meal.
    x.focus(main);
    x.clickAt(main, 376, 289 + xsession::kMenuBarHeight); // the incremental search box
    x.type(QStringLiteral("blu"));
    x.clickAt(main, 60, 47 + xsession::kMenuBarHeight);   // the first entry
    x.clickAt(main, 312, 336 + xsession::kMenuBarHeight); // Add selected food from above
    const QString question = x.windowNamed(QStringLiteral("Add To Meal"));
    ASSERT_FALSE(question.isEmpty());
    x.focus(question);
    x.keys({QStringLiteral("Return")});                   // one serving
    x.clickAt(main, 728, 460 + xsession::kMenuBarHeight); // Quit
    ASSERT_TRUE(program.waitForFinished(10000)) << "brevalon did not end on Quit";
    EXPECT_EQ(program.exitCode(), 0);

    QFile foods(dir.filePath(QStringLiteral("reze.dat")));
    ASSERT_TRUE(foods.open(QIODevice::ReadOnly));
    const QByteArray bytes = foods.readAll();
    ASSERT_EQ(bytes.size(), 240);
    const auto recordOf = [&](int record) {
        const auto raw = store::toBytes(reference.food(record));
        return QByteArray(raw.data(), qsizetype(raw.size()));
    };
    EXPECT_EQ(bytes.left(120), recordOf(blu[0]));
    EXPECT_EQ(bytes.mid(120), recordOf(blu[1]));

    const QString mealName = QDate::currentDate().toString(QStringLiteral("MMddyyyy")) + QStringLiteral("Breakfast");
    QFile meal(dir.filePath(mealName));
    ASSERT_TRUE(meal.open(QIODevice::ReadOnly)) << mealName.toStdString();
    const QByteArray mealBytes = meal.readAll();
    ASSERT_EQ(mealBytes.size(), 208);
    EXPECT_EQ(mealBytes.mid(20, 65), bytes.left(65));
    EXPECT_EQ(QFile(dir.filePath(QStringLiteral("bvuninst.dlm"))).size(), reference.count() * 120);
}

} // namespace
