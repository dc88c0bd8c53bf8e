// The main window's commands: one QAction each, in its menu with its keys,
// running the same handler as its button; undo and redo of every change; and
// the commands that have no button.
#include "reze.h"

#include "copymealdialog.h"
#include "dietmod.h"
#include "dietrept.h"
#include "emptyfoodshint.h"
#include "foodlistmodel.h"
#include "shortcutswindow.h"
#include "undostep.h"

#include "store/changes.h"
#include "store/mealslots.h"
#include "store/recentfoods.h"
#include "store/records.h"

#include "ui/clock.h"
#include "ui/dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QUndoStack>

#include <functional>

namespace {

QList<QKeySequence> keys(QKeySequence::StandardKey key) { return QKeySequence::keyBindings(key); }
QList<QKeySequence> keys(const char* key) { return {QKeySequence(QString::fromLatin1(key))}; }

// Runs `handle` for the key presses of the widgets it is installed on; a
// press it takes goes no further.
class KeyHandler final : public QObject {
public:
    KeyHandler(QObject* parent, std::function<bool(QObject*, const QKeyEvent&)> handle)
        : QObject(parent)
        , handle_(std::move(handle))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return event->type() == QEvent::KeyPress && handle_(watched, static_cast<const QKeyEvent&>(*event));
    }

private:
    std::function<bool(QObject*, const QKeyEvent&)> handle_;
};

bool isEnter(const QKeyEvent& key) { return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter; }

// Keys that belong to no menu entry, for the shortcuts window.
QList<QPair<QString, QString>> keysWithoutMenuEntry()
{
    return {{QStringLiteral("Add the food to the meal (in the food list)"), QStringLiteral("Enter")},
            {QStringLiteral("Move into the food list (in a search box)"), QStringLiteral("Down")},
            {QStringLiteral("Go: string search (elsewhere)"), QStringLiteral("Enter")}};
}

} // namespace

QAction* Reze::command(QMenu* menu, const char* name, const QString& text, const QList<QKeySequence>& keys,
                       void (Reze::*slot)())
{
    auto* action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    // A held key runs a command once: every command changes the files or
    // opens a window, and none may run again on a key's repeats.
    action->setAutoRepeat(false);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void Reze::buildCommands()
{
    // The controls keep their places below the menu bar: they move into a
    // form of the window's old size, and the window grows by the bar.
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("RezeForm"));
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control != form)
            control->setParent(form);
    }
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("menubar"));
    menuBar_->setAccessibleName(QStringLiteral("Menu bar"));

    undoStack_ = new QUndoStack(this);
    dm_.changes.setListener([this](const store::Step& step) { recordStep(step); });

    QMenu* file = menuBar_->addMenu(QStringLiteral("&File"));
    QAction* newFood =
        command(file, "newfoodaction", QStringLiteral("&New food…"), keys(QKeySequence::New), &Reze::addcmd_click);
    command(file, "editfoodaction", QStringLiteral("&Edit food…"), keys("Ctrl+E"), &Reze::editcmd_click);
    QAction* deleteFood = command(file, "deletefoodaction", QStringLiteral("&Delete food"), keys(QKeySequence::Delete),
                                  &Reze::deletecmd_click);
    file->addSeparator();
    QAction* importFoods = command(file, "importfoodsaction", QStringLiteral("&Import Foods…"), keys("Ctrl+I"),
                                   &Reze::importfoodscmd_click);
    command(file, "importcsvaction", QStringLiteral("Import foods from &CSV…"), {}, &Reze::importcsvcmd_click);
    command(file, "exportfoodsaction", QStringLiteral("E&xport foods…"), {}, &Reze::exportfoodscmd_click);
    command(file, "exportmealsaction", QStringLiteral("Export &meals…"), {}, &Reze::exportmealscmd_click);
    file->addSeparator();
    command(file, "printhistoryaction", QStringLiteral("&Print history…"), keys(QKeySequence::Print),
            &Reze::printhistory_click);
    file->addSeparator();
    command(file, "quitaction", QStringLiteral("&Quit"), keys(QKeySequence::Quit), &Reze::quitcmd_click);

    QMenu* edit = menuBar_->addMenu(QStringLiteral("&Edit"));
    QAction* undo = undoStack_->createUndoAction(edit, QStringLiteral("&Undo"));
    undo->setObjectName(QStringLiteral("undoaction"));
    undo->setShortcuts(keys(QKeySequence::Undo));
    QAction* redo = undoStack_->createRedoAction(edit, QStringLiteral("&Redo"));
    redo->setObjectName(QStringLiteral("redoaction"));
    redo->setShortcuts(keys(QKeySequence::Redo));
    edit->addActions({undo, redo});
    edit->addSeparator();
    command(edit, "findaction", QStringLiteral("&Find (incremental search)"), keys(QKeySequence::Find),
            &Reze::findcmd_click);
    command(edit, "stringsearchaction", QStringLiteral("&String search"), keys("Ctrl+G"), &Reze::stringsearch_click);

    QMenu* meal = menuBar_->addMenu(QStringLiteral("&Meal"));
    command(meal, "addselaction", QStringLiteral("&Add selected food…"), keys("Ctrl+Return"), &Reze::addselcmd_click);
    QAction* removeEntry = command(meal, "removemealitemaction", QStringLiteral("&Remove selected food"),
                                   keys(QKeySequence::Delete), &Reze::deletemealitemcmd_click);
    command(meal, "saveasfoodaction", QStringLiteral("&Save as food list entry…"), keys("Ctrl+Shift+S"),
            &Reze::saveasfoodcmd_click);
    command(meal, "copymealaction", QStringLiteral("&Copy meal to…"), keys("Ctrl+D"), &Reze::copymeal_click);
    recentFoods_ = meal->addMenu(QStringLiteral("R&ecent foods"));
    recentFoods_->setObjectName(QStringLiteral("recentfoodsmenu"));
    connect(recentFoods_, &QMenu::aboutToShow, this, &Reze::recentfoods_show);

    QMenu* view = menuBar_->addMenu(QStringLiteral("&View"));
    command(view, "historyaction", QStringLiteral("&History…"), keys("Ctrl+H"), &Reze::reportcmd_click);
    command(view, "trendsaction", QStringLiteral("&Trends…"), keys("Ctrl+T"), &Reze::trendscmd_click);
    command(view, "goalsaction", QStringLiteral("&Goals…"), {}, &Reze::goalscmd_click);
    view->addSeparator();
    command(view, "foodlistaction", QStringLiteral("&Food list"), keys("Ctrl+L"), &Reze::foodlist_click);
    command(view, "meallistaction", QStringLiteral("&Meal entries"), keys("Ctrl+M"), &Reze::meallist_click);

    QMenu* help = menuBar_->addMenu(QStringLiteral("&Help"));
    command(help, "nutrientsaction", QStringLiteral("&Nutrients"), keys(QKeySequence::HelpContents),
            &Reze::nuteinfocmd_click);
    command(help, "websiteaction", QStringLiteral("&Website"), keys("Ctrl+Shift+W"), &Reze::websitecmd_click);
    command(help, "shortcutsaction", QStringLiteral("&Keyboard shortcuts"), keys("Ctrl+/"), &Reze::shortcuts_click);
    help->addSeparator();
    command(help, "aboutaction", QStringLiteral("&About Brevalon"), {}, &Reze::about_click);

    // Delete deletes a food only in the food list and removes a meal entry
    // only in the meal list: the text boxes keep their Delete key.
    for (auto [action, list] : {std::pair<QAction*, QWidget*>{deleteFood, List1}, {removeEntry, List2}}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        list->addAction(action);
    }

    // Enter in the food list adds the food to the meal, as a double click
    // does; Down in a search box goes on into the list.
    auto* keysOfLists = new KeyHandler(this, [this](QObject* watched, const QKeyEvent& key) {
        if (watched == List1 && isEnter(key) && key.modifiers() == Qt::NoModifier) {
            // A held Enter adds the food once, as one double click does.
            if (!key.isAutoRepeat())
                List1_dblclick();
            return true;
        }
        if ((watched == searchtxt || watched == Text2) && key.key() == Qt::Key_Down) {
            foodlist_click();
            return true;
        }
        return false;
    });
    for (QWidget* watched : std::initializer_list<QWidget*>{List1, searchtxt, Text2})
        watched->installEventFilter(keysOfLists);

    emptyHint_ = new EmptyFoodsHint(*importFoods, *newFood, List1->viewport());
    emptyHint_->setFont(font());
    connect(foodModel_, &QAbstractItemModel::modelReset, this, &Reze::showEmptyFoodsHint);
    showEmptyFoodsHint();

    const QSize formSize = size();
    const int barHeight = menuBar_->sizeHint().height();
    menuBar_->setGeometry(0, 0, formSize.width(), barHeight);
    form->setGeometry(0, barHeight, formSize.width(), formSize.height());
    setFixedSize(formSize.width(), formSize.height() + barHeight);
}

void Reze::recordStep(const store::Step& step)
{
    undoStack_->push(new UndoStep(step, dm_.directory, [this](const QString& refusal) { showAfterStep(refusal); }));
}

// After an undo or redo the lists and totals show the files as they are now,
// as after the same change made by hand.
void Reze::showAfterStep(const QString& refusal)
{
    noticeChangedFoods();
    makelist2();
    if (!refusal.isEmpty())
        dialogs_.message({.text = refusal, .icon = ui::Icon::Warning});
}

void Reze::copymeal_click()
{
    const store::MealId shown{mealDate(), mealSlot()};
    store::Meal meal;
    (void)dm_.meals.load(shown, meal);
    if (meal.records.empty()) {
        dialogs_.message({.text = QStringLiteral("The meal shown holds no foods: there is nothing to copy.")});
        return;
    }
    copyMeal_ = std::make_unique<CopyMealDialog>(shown, this);
    connect(copyMeal_.get(), &QDialog::accepted, this, [this] { copyShownMealTo(copyMeal_->target()); });
    copyMeal_->open();
}

void Reze::copyShownMealTo(const store::MealId& target)
{
    const store::MealId shown{mealDate(), mealSlot()};
    int copied = 0;
    {
        const store::ChangeLog::Group step(
            dm_.changes,
            QStringLiteral("Copy meal to %1 %2").arg(store::slotName(target.slot), store::dateBoxText(target.date)));
        if (store::Status done = dm_.meals.copy(shown, target, copied); !done.ok()) {
            dialogs_.message({.text = done.message(), .icon = ui::Icon::Warning});
            return;
        }
    }
    makelist2();
}

void Reze::recentfoods_show()
{
    noticeChangedFoods();
    recentFoods_->clear();
    for (int record : store::recentFoods(dm_.meals, dm_.foods, clock_.today())) {
        const store::FoodRecord food = dm_.foods.readFood(record);
        const auto bytes = store::toBytes(food);
        QAction* entry = recentFoods_->addAction(dm_.foods.entryText(record).simplified());
        connect(entry, &QAction::triggered, this,
                [this, food = QByteArray(bytes.data(), qsizetype(bytes.size()))] { addRecentFood(food); });
    }
    if (recentFoods_->isEmpty())
        recentFoods_->addAction(QStringLiteral("No foods eaten in the last 30 days"))->setEnabled(false);
}

// The food as it was listed, if the database still holds it.
void Reze::addRecentFood(const QByteArray& food)
{
    noticeChangedFoods();
    const store::FoodRecord listed = store::foodRecordFromBytes(food.constData());
    if (dm_.foods.locate(listed) == 0) {
        dialogs_.message({.text = QStringLiteral("That food is no longer in your food database.")});
        return;
    }
    addToShownMeal(listed);
}

void Reze::findcmd_click()
{
    searchtxt->setFocus();
    searchtxt->selectAll();
}

void Reze::stringsearch_click()
{
    Text2->setFocus();
    Text2->selectAll();
}

// Into the food list with a food chosen, so that Enter adds it at once.
void Reze::foodlist_click()
{
    List1->setFocus();
    if (selectedRow() < 0)
        selectFood(0);
}

void Reze::meallist_click()
{
    List2->setFocus();
    if (List2->selectedItems().isEmpty() && List2->count() > 0)
        List2->setCurrentRow(0);
}

void Reze::printhistory_click()
{
    reportcmd_click();
    if (auto* print = report_->findChild<QPushButton*>(QStringLiteral("printcmd")))
        print->click();
}

void Reze::shortcuts_click()
{
    if (!shortcuts_)
        shortcuts_ = std::make_unique<ShortcutsWindow>(*menuBar_, keysWithoutMenuEntry());
    shortcuts_->show();
    shortcuts_->raise();
    shortcuts_->activateWindow();
}

void Reze::about_click()
{
    dialogs_.message(
        {.text = QStringLiteral("Brevalon\r\nVersion 1.0.1\r\n\r\n"
                                "A desktop meal and nutrition tracker.\r\n"
                                "Copyright the Brevalon team. All rights reserved.\r\n\r\n"
                                "The foods offered by Import Foods come from the U.S. Department of Agriculture's "
                                "National Nutrient Database for Standard Reference, a work of the United States "
                                "government in the public domain."),
         .title = QStringLiteral("About Brevalon")});
}

void Reze::showEmptyFoodsHint()
{
    emptyHint_->setGeometry(List1->viewport()->rect());
    // A database that could not be opened is not an empty one.
    emptyHint_->setVisible(dm_.foods.isOpen() && dm_.foods.foodcount() == 0);
}
