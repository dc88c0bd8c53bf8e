// The windows as a screen reader sees them through Qt's accessibility
// interface (what AT-SPI is fed from): every control a person acts on has a
// name, the title labels and warning lights say what they show, and selecting
// an entry through the interface selects it for the program too.
#include "rezefixture.h"

#include "controlmodule.h"
#include "titlelabels.h"

#include <QAccessible>
#include <QTest>

namespace {

// The roles of what a person acts on. A list's entries are named by their
// own text (a report's blank line by none); the lists' tests check them.
bool actedOn(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::Link:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown: return true;
    default: return false;
    }
}

// What a screen reader reaches in `window`: "objectName (role): name" for
// every shown element, depth first.
struct Reached {
    QStringList unnamed;
    QMap<QString, QString> names; // object name -> accessible name
};

void walk(QAccessibleInterface* node, Reached& reached, int depth = 0)
{
    if (!node || node->state().invisible || depth > 12)
        return;
    const QString name = node->text(QAccessible::Name).trimmed();
    const QString object = node->object() ? node->object()->objectName() : QString();
    if (!object.isEmpty())
        reached.names.insert(object, name);
    if (actedOn(node->role()) && name.isEmpty())
        reached.unnamed << QStringLiteral("%1 (role %2) under %3")
                               .arg(object, QString::number(int(node->role())),
                                    node->parent() && node->parent()->object() ? node->parent()->object()->objectName()
                                                                               : QString());
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), reached, depth + 1);
}

Reached reach(QWidget* window)
{
    Reached reached;
    walk(QAccessible::queryAccessibleInterface(window), reached);
    return reached;
}

class Accessibility : public RezeTest {
protected:
    void SetUp() override
    {
        // The title labels are drawn: the control module is registered, as
        // the program does on its first start.
        qputenv("BREVALON_REGISTRY", QFile::encodeName(path(QStringLiteral("registry.reg"))));
        ASSERT_TRUE(setup::ensureRegistered(CLSID_Karvo4, {QStringLiteral(KARVO_MODULE)}));
        writeFoods({{"Bagel", "1", "70", "11", "280", "1 large"}, {"Butter", "11", "0", "0", "100", "1 tbsp"}});
        start();
        clickFood(QStringLiteral("Butter"));
        addCurrentFood(QStringLiteral("1"));
        clickFood(QStringLiteral("Bagel"));
        addCurrentFood(QStringLiteral("1"));
    }
};

TEST_F(Accessibility, EveryControlOfTheMainWindowHasAName)
{
    const Reached reached = reach(window.get());
    EXPECT_EQ(reached.unnamed.join(QStringLiteral("; ")).toStdString(), "");
    EXPECT_EQ(reached.names.value(QStringLiteral("searchtxt")).toStdString(), "Incremental search");
    EXPECT_EQ(reached.names.value(QStringLiteral("Text2")).toStdString(), "String search");
    EXPECT_EQ(reached.names.value(QStringLiteral("Text1")).toStdString(), "Analysis of selected food");
    EXPECT_EQ(reached.names.value(QStringLiteral("List1")).toStdString(), "Foods");
    EXPECT_EQ(reached.names.value(QStringLiteral("List2")).toStdString(), "Meal");
    EXPECT_EQ(reached.names.value(QStringLiteral("Karvo41")).toStdString(), "Brevalon");
    EXPECT_EQ(reached.names.value(QStringLiteral("Karvo42")).toStdString(), "Version 1.0.1");
}

TEST_F(Accessibility, TheWarningLightsSayWhetherTheyAreLit)
{
    // 70 g of carbohydrate lights the carbohydrate light; 108 of 380
    // calories from fat is under 30 %.
    const Reached lit = reach(window.get());
    EXPECT_EQ(lit.names.value(QStringLiteral("LED2")).toStdString(), "Carbohydrate over 60 g, lit");
    EXPECT_FALSE(lit.names.contains(QStringLiteral("LED1"))) << "a hidden light is not shown to a screen reader";
    EXPECT_EQ(control("LED1")->accessibleName().toStdString(), "Fat over 30 % of calories, not lit");

    auto* list = control<QListWidget>("List2");
    list->setCurrentRow(1); // the bagel
    click("deletemealitemcmd");
    EXPECT_EQ(control("LED2")->accessibleName().toStdString(), "Carbohydrate over 60 g, not lit");
    EXPECT_EQ(control("LED1")->accessibleName().toStdString(), "Fat over 30 % of calories, lit");
}

// Selects entry `row` of the list `list` as a screen reader does: through the
// entry's own toggle action, which sets no current item.
void selectThroughAccessibility(QAbstractItemView* list, int row)
{
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->tableInterface(), nullptr);
    QAccessibleInterface* entry = view->tableInterface()->cellAt(row, 0);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->actionInterface(), nullptr);
    entry->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    ASSERT_TRUE(entry->state().selected);
}

TEST_F(Accessibility, AMealEntrySelectedThroughTheInterfaceIsTheOneRemoved)
{
    auto* list = control<QListWidget>("List2");
    list->setCurrentRow(-1);
    list->clearSelection();
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list);
    ASSERT_EQ(view->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), list->item(0)->text());

    ASSERT_EQ(mealEntries().size(), 2);
    const QString butter = mealEntries().at(0);
    ASSERT_TRUE(butter.contains(QStringLiteral("Butter"))) << butter.toStdString();

    const std::size_t boxes = dialogs.shown().size();
    selectThroughAccessibility(list, 1);
    click("deletemealitemcmd");
    EXPECT_EQ(dialogs.shown().size(), boxes) << dialogs.shown().back().text.toStdString();
    EXPECT_EQ(mealEntries(), QStringList{butter});
}

TEST_F(Accessibility, AFoodSelectedThroughTheInterfaceIsTheCurrentFood)
{
    QAccessibleInterface* foods = QAccessible::queryAccessibleInterface(control<QListView>("List1"));
    EXPECT_EQ(foods->tableInterface()->cellAt(1, 0)->text(QAccessible::Name), foodEntries().at(1));
    selectThroughAccessibility(control<QListView>("List1"), 1);
    EXPECT_EQ(state->curfood, 2); // Butter, record 2
    EXPECT_TRUE(control<QPlainTextEdit>("Text1")->toPlainText().contains(QStringLiteral("Fat(g): 11")));
}

TEST_F(Accessibility, EveryControlOfTheOtherWindowsHasAName)
{
    const struct {
        const char* button;
        const char* window;
        const char* closer;
    } windows[] = {
        {"addcmd", "dietadd", "quitcmd"},
        {"reportcmd", "dietrept", "quitcmd"},
        {"importfoodscmd", "dietfix", "quitcmd"},
        {"nuteinfocmd", "HelpViewer", "closecmd"},
    };
    // The import window lists the reference foods.
    {
        QFile reference(path(QStringLiteral("bvuninst.dlm")));
        ASSERT_TRUE(reference.open(QIODevice::WriteOnly));
        reference.write(recordBytes({"BLUEBERRIES,RAW", "0", "14", "1", "57", "1 cup"}) +
                        recordBytes({"CHEESE,BRIE", "8", "0", "6", "95", "1 oz"}));
    }
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        trigger(w.button);
        QWidget* shown = openWindow(w.window);
        ASSERT_NE(shown, nullptr);
        const Reached reached = reach(shown);
        EXPECT_EQ(reached.unnamed.join(QStringLiteral("; ")).toStdString(), "");
        EXPECT_FALSE(reached.names.isEmpty());
        trigger(w.closer, w.window);
    }
}

} // namespace
