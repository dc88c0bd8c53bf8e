#include "reze.h"

#include "copymealdialog.h"
#include "dietadd.h"
#include "dietfix.h"
#include "dietmod.h"
#include "dietrept.h"
#include "foodimportpreview.h"
#include "foodlistmodel.h"
#include "goalsdialog.h"
#include "helptexts.h"
#include "mealsexport.h"
#include "mealwatch.h"
#include "pictures.h"
#include "placement.h"
#include "shortcutswindow.h"
#include "titlelabels.h"
#include "trendswindow.h"
#include "website.h"

#include "store/fields.h"
#include "store/foodtexts.h"
#include "store/mealdisplay.h"
#include "store/mealfood.h"
#include "store/mealslots.h"

#include "ui/button3d.h"
#include "ui/clock.h"
#include "ui/controlwidget.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "ui/helpviewer.h"
#include "ui/hyperlink.h"
#include "ui/indicatorlight.h"
#include "ui/monthcalendar.h"
#include "ui/panel3d.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Our sans-serif face is wider than the one the meal captions were laid out
// for: a caption that would lose characters at its place is drawn a little
// narrower instead, so that the lights beside it keep their places.
void fitCaption(QLabel* label)
{
    QFont font = label->font();
    font.setStretch(QFont::Unstretched);
    const int needed = QFontMetrics(font).horizontalAdvance(label->text());
    const int room = label->contentsRect().width();
    if (needed > room)
        font.setStretch(std::max(50, room * 100 / needed));
    label->setFont(font);
}

// The program writes CR LF; a Qt text box breaks lines at LF alone.
QString boxText(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

} // namespace

// The help pages are compiled into this library; a static library must ask
// for its resources to be registered.
static void registerHelpPages() { Q_INIT_RESOURCE(help); }

Reze::Reze(dietmod& state, ui::Dialogs& dialogs, const ui::Clock& clock, QWidget* parent)
    : QWidget(parent)
    , dm_(state)
    , dialogs_(dialogs)
    , clock_(clock)
{
    ui::installFontSubstitutes();
    registerHelpPages();
    setObjectName(QStringLiteral("Reze"));
    setWindowTitle(QStringLiteral("Brevalon"));
    setWindowIcon(QIcon(programIcon()));
    setFont(namedFont("MS Sans Serif", 8.25));
    setFixedSize(px(11640), px(7860));
    buildControls();
    mealWatch_ = std::make_unique<MealFileWatch>([this] { showMealAfresh(); });
    buildCommands();
    buildDayStatus();
}

Reze::~Reze() = default;

void Reze::form_load()
{
    // Showing the window is its first activation, whenever the window system
    // gets round to bringing it to the front: a late one must not select the
    // first food over one the user has clicked meanwhile.
    activatePending_ = false;
    show();
    QCoreApplication::processEvents();
    form_activate();

    LED1->resize(px(155), px(155));
    LED2->resize(px(155), px(155));
    const store::Status opened =
        dm_.foods.open(dm_.directory + QStringLiteral("/") + QLatin1String(store::FoodDatabase::kFileName));
    makelist();
    makecombo();
    MonthView1->setValue(clock_.today());
    datetxt->setText(store::dateBoxText(MonthView1->value()));
    makelist2();
    Timer1->start();
    dm_.ready = true;
    for (ui::ControlWidget* title : {Karvo41, Karvo42, Karvo43})
        colourTitle(title);
    for (ui::ControlWidget* version : {Karvo42, Karvo43})
        version->put(DISPID_TEXT, com::Variant::str(u"Version 1.0.1   "));
    selectFood(0);
    List1_click();
    gocmd->setFocus();
    tellWhyNothingCanBeSaved(opened);
}

// Start-up goes on past a food database it cannot open or write, but an
// unreadable or read-only database must not pass for an empty one.
void Reze::tellWhyNothingCanBeSaved(const store::Status& opened)
{
    if (!opened.ok()) {
        dialogs_.message(
            {.text = opened.message() + QStringLiteral(".\r\n\r\nYour foods cannot be shown, and no food can be saved "
                                                       "until the file can be opened."),
             .icon = ui::Icon::Warning});
        return;
    }
    const QString reason = dm_.foods.readOnlyReason();
    if (!reason.isEmpty()) {
        dialogs_.message({.text = reason + QStringLiteral(".\r\n\r\nYour foods and meals are shown, but changes cannot "
                                                          "be saved."),
                          .icon = ui::Icon::Warning});
    }
}

void Reze::form_activate()
{
    // Another program may have changed the foods while this window was away.
    const bool changedOnDisk = rereadFoods();
    if (changedOnDisk || dm_.newfood == 1 || dm_.editfood == 1 || dm_.importopen == 1)
        makelist();
    dm_.newfood = 0;
    dm_.editfood = 0;
    dm_.importopen = 0;
    selectFood(dm_.listpos);
    dm_.listpos = 0;
    showMealAfresh();
}

// The window counts as activated when it is first shown and when it is in
// front again after a window of the program that disabled it has closed.
// Message and input boxes do not disable it, so they do not activate it.
void Reze::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        activatePending_ = true;
    const bool cameToFront = event->type() == QEvent::ActivationChange && isActiveWindow();
    const bool reenabled = event->type() == QEvent::EnabledChange && isEnabled() && isVisible();
    if (activatePending_ && isEnabled() && (cameToFront || reenabled)) {
        activatePending_ = false;
        form_activate();
    } else if (cameToFront && dm_.ready) {
        noticeChangedFoods();
        showMealAfresh();
    }
}

void Reze::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program, as Quit does. A window it
    // opened closes first, as its own Close does: when the person keeps that
    // one open (a question answered No), this one stays open too, so that the
    // program never runs on with no window or with a window it cannot end.
    QWidget* const opened[] = {editor_.get(),      report_.get(),    import_.get(),   trends_.get(),   goals_.get(),
                               mealsExport_.get(), csvImport_.get(), copyMeal_.get(), shortcuts_.get()};
    for (QWidget* child : opened) {
        if (child && child->isVisible())
            child->close();
        if (child && child->isVisible()) {
            event->ignore();
            return;
        }
    }
    event->accept();
    QCoreApplication::quit();
}

void Reze::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the button that has the focus; anywhere else, such as in
    // a one-line box, it runs Go, the window's default button. A held key
    // repeats, and a repeat presses nothing: a held Enter that answered a
    // question must not press the button that asked it again.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (event->isAutoRepeat())
            return;
        auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
        (focused ? focused : gocmd)->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Reze::Timer1_timer()
{
    SSPanel2->hide();
    Timer1->stop();
}

void Reze::makelist()
{
    foodModel_->rebuild(dm_.incrterm, dm_.strterm);
    // The current food is the one the person sees highlighted: a rebuild
    // keeps it highlighted where it is still listed, and where the list no
    // longer shows it, no food is current, as before any was chosen.
    const int row = foodModel_->row(dm_.curfood);
    // The view scrolls only to a row it has laid out.
    List1->setLayoutMode(row >= kFoodListBatch ? QListView::SinglePass : QListView::Batched);
    if (row >= 0) {
        selectFood(row);
        return;
    }
    dm_.curfood = 0;
    Text1->clear();
    Label1->hide();
}

void Reze::makecombo()
{
    Combo1->clear();
    Combo1->addItems(store::slotNames());
    Combo1->setCurrentIndex(0);
}

QDate Reze::mealDate() const { return MonthView1->value(); }

int Reze::mealSlot() const { return std::max(0, Combo1->currentIndex()); }

void Reze::makelist2()
{
    dm_.mealShown = {mealDate(), mealSlot()};
    mealWatch_->watch(dm_.meals.mealPath(dm_.mealShown));
    List2->clear();
    LED1->hide();
    LED2->hide();

    // A meal that cannot be read in full shows as far as it was read.
    store::Meal meal;
    (void)dm_.meals.load(dm_.mealShown, meal);
    const store::MealDisplay shown = store::mealDisplay(meal);
    List2->addItems(shown.entries);
    fatlbl->setText(shown.fatlbl);
    carblbl->setText(shown.carblbl);
    prolbl->setText(shown.prolbl);
    callbl->setText(shown.callbl);
    fatcallbl->setText(shown.fatcallbl);
    fatpclbl->setText(shown.fatpclbl);
    for (QLabel* total : {fatlbl, carblbl, prolbl, callbl, fatcallbl, fatpclbl})
        fitCaption(total);
    LED2->setVisible(shown.led2);
    LED1->setVisible(shown.led1);
    mealShownRecords_ = meal.records;
    showDayStatus();
}

void Reze::showMealAfresh()
{
    if (!dm_.ready)
        return;
    const QList<QListWidgetItem*> selected = List2->selectedItems();
    const int row = selected.isEmpty() ? -1 : List2->row(selected.front());
    const bool wasEntry = row >= 0 && row < static_cast<int>(mealShownRecords_.size());
    const store::MealRecord entry = wasEntry ? mealShownRecords_[static_cast<std::size_t>(row)] : store::MealRecord();
    makelist2();
    if (wasEntry)
        List2->setCurrentRow(store::nearestEntry(mealShownRecords_, row, entry));
}

void Reze::Combo1_click()
{
    if (!dm_.ready)
        return;
    makelist2();
}

void Reze::MonthView1_dateclick()
{
    if (!dm_.ready)
        return;
    datetxt->setText(store::dateBoxText(MonthView1->value()));
    // Another click may be handled here; the meal shown at the end is that of
    // the date the calendar shows last, because makelist2 reads it afresh.
    QCoreApplication::processEvents();
    makelist2();
}

void Reze::addselcmd_click()
{
    noticeChangedFoods();
    // After a deletion the current food may name a record that is gone.
    if (dm_.curfood < 1 || dm_.curfood > dm_.foods.foodcount()) {
        dialogs_.message({.text = QStringLiteral("No food selected.")});
        return;
    }
    addToShownMeal(dm_.foods.readFood(dm_.curfood));
}

void Reze::addToShownMeal(const store::FoodRecord& food)
{
    dm_.mealShown = {mealDate(), mealSlot()};
    const QString answer =
        dialogs_.input({.prompt = QStringLiteral("One serving is ") + store::fieldValue(food.serving).trimmed() +
                                  QStringLiteral("\r\n\r\nHow many servings do you want to add?"),
                        .title = QStringLiteral("Add To Meal"),
                        .defaultAnswer = QStringLiteral("1")});
    if (answer.isEmpty())
        return;
    if (store::Status added = dm_.meals.add(dm_.mealShown, food, answer); !added.ok()) {
        dialogs_.message({.text = added.message()});
        return;
    }
    makelist2();
}

void Reze::deletemealitemcmd_click()
{
    // The selected entry, however it was selected: a screen reader selects
    // one without making it the current row.
    const QList<QListWidgetItem*> selected = List2->selectedItems();
    if (selected.isEmpty()) {
        dialogs_.message({.text = QStringLiteral("No item selected!")});
        return;
    }
    const int position = List2->row(selected.front());
    // The line of an empty meal names no entry: nothing to remove.
    if (position < 0 || position >= static_cast<int>(mealShownRecords_.size()))
        return;
    dm_.mealShown = {mealDate(), mealSlot()};
    // Another program may have changed the meal since it was shown: the entry
    // removed is the one the person saw, wherever it is now.
    const store::MealRecord seen = mealShownRecords_[static_cast<std::size_t>(position)];
    const store::Status removed = dm_.meals.remove(dm_.mealShown, position, &seen);
    makelist2();
    if (!removed.ok())
        dialogs_.message({.text = removed.message()});
}

void Reze::searchtxt_change()
{
    dm_.incrterm = store::searchTerm(searchtxt->text());
    makelist();
}

void Reze::gocmd_click()
{
    dm_.strterm = store::searchTerm(Text2->text());
    // An emptied term takes effect at the next rebuild.
    if (!dm_.strterm.isEmpty())
        makelist();
}

void Reze::clearincrcmd_click()
{
    searchtxt->clear();
    makelist();
    searchtxt->setFocus();
}

void Reze::clearcmd_click()
{
    Text2->clear();
    dm_.strterm.clear();
    makelist();
    Text2->setFocus();
}

void Reze::helpsearchcmd_click()
{
    dialogs_.message({.text = stringSearchHelp(), .title = QStringLiteral("String Search...")});
}

void Reze::helpsearch2cmd_click()
{
    dialogs_.message({.text = incrementalSearchHelp(), .title = QStringLiteral("Incremental search...")});
}

void Reze::selectFood(int row)
{
    if (row < 0 || row >= foodModel_->rowCount())
        return;
    const QModelIndex index = foodModel_->index(row);
    if (List1->selectionModel()->isSelected(index)) {
        List1_click();
        return;
    }
    List1->setCurrentIndex(index); // selects it, which runs List1_click
}

void Reze::List1_click()
{
    // The selection, not the cursor: a key moves the cursor only after it
    // has selected the entry.
    const QModelIndexList chosen = List1->selectionModel()->selectedIndexes();
    if (chosen.isEmpty())
        return;
    const int record = foodModel_->record(chosen.first().row());
    if (record < 1 || record > dm_.foods.foodcount())
        return;
    dm_.curfood = record;
    Text1->setPlainText(boxText(store::foodAnalysisText(dm_.foods.readFood(record))));
    Label1->show();
}

void Reze::List1_dblclick() { addselcmd_click(); }

int Reze::selectedRow() const
{
    const QModelIndexList chosen = List1->selectionModel()->selectedIndexes();
    return chosen.isEmpty() ? -1 : chosen.first().row();
}

void Reze::noticeChangedFoods()
{
    if (rereadFoods())
        makelist();
}

bool Reze::rereadFoods()
{
    const bool hadCurrent = dm_.foods.hasFood(dm_.curfood);
    const store::FoodRecord current = dm_.foods.readFood(dm_.curfood);
    if (!dm_.foods.refresh())
        return false;
    // Record numbers may have moved: the current food is found by its bytes.
    dm_.curfood = hadCurrent ? dm_.foods.locate(current, dm_.curfood) : 0;
    return true;
}

void Reze::openEditor()
{
    editor_.reset();
    editor_ = std::make_unique<dietadd>(dm_, dialogs_, this);
    editor_->form_load();
}

void Reze::addcmd_click()
{
    dm_.newfood = 1;
    openEditor();
}

void Reze::editcmd_click()
{
    if (!dm_.foods.hasFood(dm_.curfood)) {
        dialogs_.message({.text = QStringLiteral("Select an item to edit.")});
        return;
    }
    dm_.editfood = 1;
    dm_.listpos = selectedRow();
    openEditor();
}

void Reze::deletecmd_click()
{
    // After a deletion the current food may name a record that is gone.
    if (!dm_.foods.hasFood(dm_.curfood)) {
        dialogs_.message({.text = QStringLiteral("No item selected!"), .title = QStringLiteral("Oops!")});
        return;
    }
    const ui::Answer answer = dialogs_.message({.text = QStringLiteral("Delete selected item?"),
                                                .title = QStringLiteral("Confirm"),
                                                .buttons = ui::Buttons::YesNo});
    if (answer != ui::Answer::Yes)
        return;
    dm_.listpos = selectedRow();
    const store::FoodRecord doomed = dm_.foods.readFood(dm_.curfood);
    const store::Status deleted = dm_.foods.deleteFood(dm_.curfood, &doomed);
    // The file was read again for the deletion: record numbers may have
    // moved. After a deletion the food's number names another food, or
    // none: the current food is what gets selected now, else none.
    dm_.curfood = deleted.ok() ? 0 : dm_.foods.locate(doomed, dm_.curfood);
    makelist();
    if (!deleted.ok()) {
        dm_.listpos = 0;
        dialogs_.message({.text = deleted.message(), .icon = ui::Icon::Warning});
        return;
    }
    selectFood(dm_.listpos);
    dm_.listpos = 0;
}

void Reze::saveasfoodcmd_click()
{
    dm_.mealShown = {mealDate(), mealSlot()};
    store::Meal meal;
    if (store::Status loaded = dm_.meals.load(dm_.mealShown, meal); !loaded.ok()) {
        dialogs_.message({.text = loaded.message(), .icon = ui::Icon::Warning});
        return;
    }
    if (meal.records.empty())
        return;
    const QString name = dialogs_.input({.prompt = QStringLiteral("Enter a name for this entry")});
    if (name.isEmpty())
        return;
    const QString answer = dialogs_.input(
        {.prompt = QStringLiteral("How many servings will this provide?"), .defaultAnswer = QStringLiteral("1")});
    const std::optional<double> servings = store::servingsProvided(answer);
    if (!servings) {
        dialogs_.message({.text = store::servingsProvidedRefusal(answer)});
        return;
    }
    // The meal as it is on disk now, after the questions.
    if (store::Status loaded = dm_.meals.load(dm_.mealShown, meal); !loaded.ok() || meal.records.empty()) {
        dialogs_.message({.text = loaded.ok() ? QStringLiteral("The meal holds no foods any more; nothing was saved.")
                                              : loaded.message(),
                          .icon = ui::Icon::Warning});
        return;
    }
    store::FoodRecord food;
    store::Status saved = store::mealAsFood(meal.totals, name, *servings, food);
    if (saved.ok())
        saved = dm_.foods.appendFood(food);
    if (!saved.ok()) {
        dialogs_.message({.text = saved.message(), .icon = ui::Icon::Warning});
        return;
    }
    makelist();
    dialogs_.message({.text = name + QStringLiteral(" entered in foods database.")});
}

void Reze::nuteinfocmd_click()
{
    if (!nutrientFacts_)
        nutrientFacts_ = std::make_unique<ui::HelpViewer>();
    (void)nutrientFacts_->showPage(QUrl(QStringLiteral("qrc:/help/nutrients.html")));
}

void Reze::websitecmd_click()
{
    // The address is read each time: the user may have set it meanwhile.
    FreeLink1->setAddress(websiteAddress());
    if (!FreeLink1->follow()) {
        dialogs_.message(
            {.text = QStringLiteral("No web browser could be started to show ") + FreeLink1->address().toString(),
             .icon = ui::Icon::Warning});
    }
}

void Reze::quitcmd_click() { close(); }

// A fresh report each time; it disables this window until it closes.
void Reze::reportcmd_click()
{
    report_.reset();
    report_ = std::make_unique<dietrept>(dm_, dialogs_, clock_, this);
    report_->form_load();
}

void Reze::importfoodscmd_click()
{
    dm_.listpos = selectedRow();
    // Set before the window opens: one that closes at once (its file cannot
    // be read) activates the main window before this handler ends.
    dm_.importopen = 1;
    import_.reset();
    import_ = std::make_unique<dietfix>(dm_, dialogs_, clock_, this);
    import_->form_load();
}
