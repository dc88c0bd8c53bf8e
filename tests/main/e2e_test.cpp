// End to end: the real brevalon on a virtual X server, driven with the mouse
// and keyboard as a person would, then the meal file it wrote is checked.
#include "store/foodtexts.h"
#include "store/records.h"
#include "testfiles.h"
#include "xsession.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class EndToEnd : public xsession::ProgramTest {
protected:
    // Starts brevalon in the test's directory; gives its main window, focused.
    QString startProgram()
    {
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(dir.path());
        program.start(QStringLiteral(BREVALON_PROGRAM), {QStringLiteral("-C"), dir.path()});
        if (!program.waitForStarted())
            return {};
        const QString main = windowNamed(QStringLiteral("Brevalon"));
        if (!main.isEmpty())
            xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), main});
        return main;
    }
    void keys(const QStringList& names)
    {
        xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} + names);
        QThread::msleep(300);
    }
};

TEST_F(EndToEnd, ClickAFoodAndAddTwoServingsToTodaysDinner)
{
    {
        QFile foods(dir.filePath(QStringLiteral("reze.dat")));
        ASSERT_TRUE(foods.open(QIODevice::WriteOnly));
        for (const auto& food : {store::makeFoodRecord(u"Apple", u"0", u"25", u"0", u"95", u"1 medium"),
                                 store::makeFoodRecord(u"Hot dog", u"5", u"20", u"3", u"120", u"1 each"),
                                 store::makeFoodRecord(u"Zucchini", u"0", u"4", u"1", u"20", u"1 cup")}) {
            const auto bytes = store::toBytes(food);
            foods.write(bytes.data(), qint64(bytes.size()));
        }
    }
    const QDate today = QDate::currentDate();

    const QString main = startProgram();
    ASSERT_FALSE(main.isEmpty());
    // The start-up panel covers the meal buttons for its first four seconds.
    QThread::msleep(4500);

    // The second entry of the food list (rows of 14 pixels from y = 41).
    clickAt(main, 60, 61 + xsession::kMenuBarHeight);
    // The slot box: open it, find "Dinner" by its first letter, take it.
    clickAt(main, 290, 362 + xsession::kMenuBarHeight);
    keys({QStringLiteral("d"), QStringLiteral("Return")});
    // "Add selected food from above", then the servings question.
    clickAt(main, 312, 336 + xsession::kMenuBarHeight);
    const QString question = windowNamed(QStringLiteral("Add To Meal"));
    ASSERT_FALSE(question.isEmpty());
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), question});
    keys({QStringLiteral("2"), QStringLiteral("Return")}); // replaces the selected "1"
    // Quit.
    clickAt(main, 728, 460 + xsession::kMenuBarHeight);
    ASSERT_TRUE(program.waitForFinished(10000)) << "brevalon did not end on Quit";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    const QString mealName = today.toString(QStringLiteral("MMddyyyy")) + QStringLiteral("Dinner");
    QFile meal(dir.filePath(mealName));
    ASSERT_TRUE(meal.open(QIODevice::ReadOnly)) << mealName.toStdString();
    const QByteArray bytes = meal.readAll();
    ASSERT_EQ(bytes.size(), 208);
    EXPECT_EQ(bytes.left(10), QByteArray("Dinner    "));
    EXPECT_EQ(bytes.mid(10, 10), today.toString(QStringLiteral("MM/dd/yy")).toLatin1() + "  ");
    EXPECT_EQ(bytes.mid(20, 65), QByteArray("Hot dog").leftJustified(65, ' '));
    EXPECT_EQ(bytes.mid(85, 20), QByteArray("5    20   3    120  "));
    EXPECT_EQ(bytes.mid(105, 3), QByteArray(" 2 "));
    EXPECT_EQ(bytes.mid(108), QByteArray(100, '\0'));
    // The breakfast shown at start-up was never written.
    EXPECT_EQ(QDir(dir.path()).entryList({today.toString(QStringLiteral("MMddyyyy*"))}, QDir::Files),
              QStringList{mealName});
}

} // namespace

namespace {

QByteArray foodRecord(const char* name, const char* fat, const char* carb, const char* prot, const char* cal,
                      const char* serving)
{
    return storetest::bytesOf(storetest::food(QString::fromLatin1(name), QString::fromLatin1(fat),
                                              QString::fromLatin1(carb), QString::fromLatin1(prot),
                                              QString::fromLatin1(cal), QString::fromLatin1(serving)));
}

TEST_F(EndToEnd, CreateEditAndDeleteAFood)
{
    const QString foodsPath = dir.filePath(QStringLiteral("reze.dat"));
    {
        QFile foods(foodsPath);
        ASSERT_TRUE(foods.open(QIODevice::WriteOnly));
        foods.write(foodRecord("Bread", "1", "13", "3", "75", "1 slice"));
    }
    const auto reze = [&] {
        QFile foods(foodsPath);
        return foods.open(QIODevice::ReadOnly) ? foods.readAll() : QByteArray();
    };
    const QString main = startProgram();
    ASSERT_FALSE(main.isEmpty());
    QThread::msleep(4500); // the start-up panel covers part of the window

    // New food: the name box has the focus; Tab runs down the fields.
    clickAt(main, 48, 280 + xsession::kMenuBarHeight);
    QString editor = windowNamed(QStringLiteral("Brevalon Food Entry"));
    ASSERT_FALSE(editor.isEmpty());
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), editor});
    for (const char* field : {"Almond butter", "9", "3", "3.4", "98", "1 tbsp"}) {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QString::fromLatin1(field)});
        keys({QStringLiteral("Tab")});
    }
    clickAt(editor, 460, 245); // Save
    QThread::msleep(300);
    EXPECT_EQ(reze(), foodRecord("Bread", "1", "13", "3", "75", "1 slice") +
                          foodRecord("Almond butter", "9", "3", "3.4", "98", "1 tbsp"));

    // It sorts first, so it is the entry selected now: Edit it.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), main});
    clickAt(main, 124, 280 + xsession::kMenuBarHeight);
    editor = windowNamed(QStringLiteral("Brevalon Food Entry"));
    ASSERT_FALSE(editor.isEmpty());
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), editor});
    clickAt(editor, 128, 174); // the calories box
    keys({QStringLiteral("ctrl+a")});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("101")});
    clickAt(editor, 460, 245);
    QThread::msleep(300);
    EXPECT_EQ(reze(), foodRecord("Bread", "1", "13", "3", "75", "1 slice") +
                          foodRecord("Almond butter", "9", "3", "3.4", "101", "1 tbsp"));

    // Delete it, answering Yes.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), main});
    clickAt(main, 172, 280 + xsession::kMenuBarHeight);
    const QString confirm = windowNamed(QStringLiteral("Confirm"));
    ASSERT_FALSE(confirm.isEmpty());
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), confirm});
    keys({QStringLiteral("Return")});
    QThread::msleep(300);
    EXPECT_EQ(reze(), foodRecord("Bread", "1", "13", "3", "75", "1 slice"));

    // Ctrl+Z: the food is back at its record number, and in the list, where
    // Enter on its entry adds it to today's breakfast.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), main});
    keys({QStringLiteral("ctrl+z")});
    EXPECT_EQ(reze(), foodRecord("Bread", "1", "13", "3", "75", "1 slice") +
                          foodRecord("Almond butter", "9", "3", "3.4", "101", "1 tbsp"));
    clickAt(main, 60, 47 + xsession::kMenuBarHeight); // the first entry
    keys({QStringLiteral("Return")});
    const QString question = windowNamed(QStringLiteral("Add To Meal"));
    ASSERT_FALSE(question.isEmpty());
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), question});
    keys({QStringLiteral("Return")});
    QFile meal(dir.filePath(QDate::currentDate().toString(QStringLiteral("MMddyyyy")) + QStringLiteral("Breakfast")));
    ASSERT_TRUE(meal.open(QIODevice::ReadOnly));
    EXPECT_EQ(meal.readAll().mid(20, 65), QByteArray("Almond butter").leftJustified(65, ' '));

    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), main});
    clickAt(main, 728, 460 + xsession::kMenuBarHeight); // Quit
    ASSERT_TRUE(program.waitForFinished(10000)) << "brevalon did not end on Quit";
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
