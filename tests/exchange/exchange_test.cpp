// Export Foods, Export Meals and Import Foods from CSV, run from the main
// window's actions on the offscreen platform and driven by control name.
#include "rezefixture.h"

#include "store/mealstore.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>

namespace {

class Exchange : public RezeTest {
protected:
    // Runs a command as a person can: only when the action is there and enabled.
    void run(const char* action) const
    {
        // A missing or disabled action fails the test here instead of being triggered.
        auto* found = window->findChild<QAction*>(QLatin1String(action));
        ASSERT_NE(found, nullptr) << action;
        ASSERT_TRUE(found->isEnabled()) << action;
        found->trigger();
    }
    // Import Foods from CSV with `table` as the file chosen.
    void importTable(const QByteArray& table)
    {
        // The file choice is scripted before the action runs, because Import Foods asks for the
        // file first.
        storetest::writeBytes(path("table.csv"), table);
        dialogs.chooseNext(path("table.csv"));
        run("importcsvaction");
    }
    // Reads one preview column as text; gives an empty list when the preview window isn't open.
    QStringList column(int column) const
    {
        QStringList cells;
        auto* view = controlOf<QTableView>("FoodImportPreview", "rowsview");
        for (int row = 0; view && row < view->model()->rowCount(); ++row)
            cells << view->model()->index(row, column).data().toString();
        return cells;
    }
    // Sends a single key press straight to the widget, with no release and no focus change.
    static void press(QWidget* w, Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
};

// The name holding a comma is quoted, and lines end in CR LF, as Export Foods writes them.
const char kFoodsCsv[] = "record,name,serving,fat,carb,prot,cal\r\n"
                         "1,\"Apple, raw\",1 medium,0.3,25,0.5,95\r\n"
                         "2,Bread,1 slice,1,12,2,70\r\n";

TEST_F(Exchange, ExportFoodsWritesTheFileChosenAndSaysSo)
{
    writeFoods({{"Apple, raw", "0.3", "25", ".5", "95", "1 medium"}, {"Bread", "1", "12", "2", "70", "1 slice"}});
    start();
    // The unscripted file box is cancelled, yet its suggested answer must end in foods.csv.
    run("exportfoodsaction"); // cancelled: nothing written
    EXPECT_EQ(lastBox().kind, ui::ScriptedDialogs::Kind::File);
    EXPECT_TRUE(lastBox().defaultAnswer.endsWith("foods.csv")) << lastBox().defaultAnswer.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("out.csv")));

    dialogs.chooseNext(path("out.csv"));
    run("exportfoodsaction");
    // Protein stored as .5 comes out as 0.5, so the export writes a leading zero before a bare
    // point.
    EXPECT_EQ(fileBytes("out.csv"), kFoodsCsv);
    EXPECT_EQ(lastBox().text, "2 foods exported to " + QDir::toNativeSeparators(path("out.csv")) + ".");

    // A folder that is not there: told, and nothing is left behind.
    dialogs.chooseNext(path("missing/out.csv"));
    run("exportfoodsaction");
    EXPECT_EQ(lastBox().icon, ui::Icon::Warning);
    EXPECT_TRUE(lastBox().text.contains("Nothing was exported")) << lastBox().text.toStdString();
}

TEST_F(Exchange, ExportMealsWritesTheDaysChosenAndCloses)
{
    writeFoods({{"Egg", "5", "0", "6", "75", "1 large"}});
    store::MealStore meals(dir.path());
    // One meal today in slot 4, written as Dinner, and one 30 days back.
    ASSERT_TRUE(meals.add({today(), 4}, storetest::food("Egg", "5", "0", "6", "75"), u"2").ok());
    ASSERT_TRUE(meals.add({today().addDays(-30), 0}, storetest::food("Old", "1", "1", "1", "1"), u"1").ok());
    start();
    run("exportmealsaction");
    ASSERT_NE(openWindow("MealsExport"), nullptr);
    EXPECT_FALSE(window->isEnabled());
    // The last 30 days.
    EXPECT_EQ(controlOf<QDateEdit>("MealsExport", "fromdate")->date(), QDate(2026, 2, 5));
    EXPECT_EQ(controlOf<QDateEdit>("MealsExport", "todate")->date(), today());

    dialogs.chooseNext(path("meals.csv"));
    trigger("exportcmd", "MealsExport");
    EXPECT_EQ(fileBytes("meals.csv"), "date,slot,position,servings,name,serving,fat,carb,prot,cal\r\n"
                                      "2026-03-06,Dinner,0,2,Egg,,5,0,6,75\r\n");
    EXPECT_EQ(lastBox().text, "1 meal entries exported to " + QDir::toNativeSeparators(path("meals.csv")) + ".");
    // A successful export closes the window and enables the main window again.
    EXPECT_EQ(openWindow("MealsExport"), nullptr);
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(Exchange, ExportMealsRefusesARangeBackwardsAndAFileItCannotRead)
{
    start();
    run("exportmealsaction");
    // From after To is refused before any file box, so only one dialog was shown.
    controlOf<QDateEdit>("MealsExport", "fromdate")->setDate(today().addDays(1));
    trigger("exportcmd", "MealsExport");
    EXPECT_EQ(lastBox().text, "The first day (From) lies after the last day (To).");
    EXPECT_EQ(dialogs.shown().size(), 1u); // no file box

    controlOf<QDateEdit>("MealsExport", "fromdate")->setDate(today());
    // A directory under a name the export reads as a meal file can't be read; the message names
    // it, no CSV is left and the window stays open.
    ASSERT_TRUE(QDir(dir.path()).mkdir("03062026Lunch"));
    dialogs.chooseNext(path("meals.csv"));
    trigger("exportcmd", "MealsExport");
    EXPECT_TRUE(lastBox().text.contains("03062026Lunch")) << lastBox().text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("meals.csv")));
    EXPECT_NE(openWindow("MealsExport"), nullptr);
}

TEST_F(Exchange, ABadRowDisablesImportAndIsNamedOnItsRow)
{
    writeFoods({{"Kept", "1", "1", "1", "1", "cup"}});
    start();
    const QByteArray before = fileBytes("reze.dat");
    importTable("name,serving,fat,carb,prot,cal\nApple,1 medium,.3,25,.5,95\nBread,1 slice,3g,12,2,70\n");
    ASSERT_NE(openWindow("FoodImportPreview"), nullptr);
    EXPECT_FALSE(window->isEnabled());

    auto* import = controlOf<QPushButton>("FoodImportPreview", "importcmd");
    EXPECT_FALSE(import->isEnabled());
    // Import is disabled and its text counts the rows with problems; its accessible description
    // repeats the summary.
    EXPECT_EQ(import->text(), "Import (1 row has a problem)");
    const QString summary = controlOf<QLabel>("FoodImportPreview", "summarylbl")->text();
    EXPECT_TRUE(summary.contains("1 of 2 rows has problems (line 3)")) << summary.toStdString();
    EXPECT_EQ(import->accessibleDescription(), summary);

    // Each row as it would be stored, each problem on its row.
    EXPECT_EQ(column(0), (QStringList{"2", "3"}));
    EXPECT_EQ(column(1), (QStringList{"Apple", "Bread"}));
    EXPECT_EQ(column(3), (QStringList{".3", ""}));
    EXPECT_EQ(column(7), (QStringList{"", "fat \"3g\" is not a number (such as 12, 12.5 or .5)"}));
    controlOf<QCheckBox>("FoodImportPreview", "problemsonlychk")->setChecked(true);
    EXPECT_EQ(column(0), QStringList{"3"});

    trigger("closecmd", "FoodImportPreview");
    EXPECT_EQ(openWindow("FoodImportPreview"), nullptr);
    EXPECT_TRUE(window->isEnabled());
    // Close imports nothing, so the food file is unchanged.
    EXPECT_EQ(fileBytes("reze.dat"), before);
}

TEST_F(Exchange, ImportAppendsEveryRowAndListsThem)
{
    writeFoods({{"Kept", "1", "1", "1", "1", "cup"}});
    start();
    importTable(kFoodsCsv);
    auto* import = controlOf<QPushButton>("FoodImportPreview", "importcmd");
    ASSERT_TRUE(import->isEnabled());
    // With no bad row, the problems-only filter is disabled.
    EXPECT_FALSE(controlOf<QCheckBox>("FoodImportPreview", "problemsonlychk")->isEnabled());

    // Another program adds a food meanwhile: the import goes after it.
    QFile file(path("reze.dat"));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(recordBytes({"Other", "1", "1", "1", "1", "cup"}));
    file.close();

    trigger("importcmd", "FoodImportPreview");
    EXPECT_EQ(lastBox().text, "2 foods imported.");
    EXPECT_EQ(openWindow("FoodImportPreview"), nullptr);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(foodBytes(3), recordBytes({"Apple, raw", "0.3", "25", "0.5", "95", "1 medium"}));
    EXPECT_EQ(foodBytes(4), recordBytes({"Bread", "1", "12", "2", "70", "1 slice"}));
    EXPECT_EQ(foodNames(), (QStringList{"Apple, raw", "Bread", "Kept", "Other"}));
}

TEST_F(Exchange, AFileThatIsNoFoodTableIsToldAndOpensNothing)
{
    start();
    // A header lacking carb, prot and cal is refused with a warning, and no preview opens.
    importTable("name,serving,fat\nA,cup,1\n");
    EXPECT_EQ(lastBox().icon, ui::Icon::Warning);
    EXPECT_TRUE(lastBox().text.contains("line 1: the header has no column carb, prot, cal"))
        << lastBox().text.toStdString();
    EXPECT_EQ(openWindow("FoodImportPreview"), nullptr);
    EXPECT_TRUE(window->isEnabled());

    // A file that isn't there is named in the message.
    dialogs.chooseNext(path("missing.csv"));
    run("importcsvaction");
    EXPECT_TRUE(lastBox().text.contains("missing.csv")) << lastBox().text.toStdString();
    EXPECT_EQ(openWindow("FoodImportPreview"), nullptr);
}

// The window manager's close and Escape do what Close does.
TEST_F(Exchange, BothWindowsCloseByTheWindowManagerAndByEscape)
{
    start();
    // Each window opens twice, closed once by the window manager and once by Escape, and each
    // close must enable the main window again.
    for (const char* name : {"MealsExport", "FoodImportPreview"}) {
        for (bool byEscape : {false, true}) {
            if (QLatin1String(name) == QLatin1String("MealsExport"))
                run("exportmealsaction");
            else
                importTable(kFoodsCsv);
            QWidget* child = openWindow(name);
            ASSERT_NE(child, nullptr) << name;
            if (byEscape)
                press(child, Qt::Key_Escape);
            else
                child->close();
            EXPECT_EQ(openWindow(name), nullptr) << name << byEscape;
            EXPECT_TRUE(window->isEnabled()) << name << byEscape;
        }
    }
    // No foods were written and no import ran, so the food file holds no bytes.
    EXPECT_EQ(fileBytes("reze.dat"), QByteArray());
}

} // namespace
