#include "reze.h"

#include "dietadd.h"
#include "dietfix.h"
#include "dietmod.h"
#include "dietrept.h"
#include "foodlistmodel.h"
#include "helptexts.h"
#include "pictures.h"
#include "placement.h"
#include "titlelabels.h"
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

const QColor darkGreen(0, 64, 0);
// Read when the window is built: the desktop's palette is known only then.
QColor toolTipBackground() { return QApplication::palette().color(QPalette::ToolTipBase); }

void colourText(QWidget* widget, const QColor& text, QPalette::ColorRole role = QPalette::WindowText)
{
    QPalette palette = widget->palette();
    palette.setColor(role, text);
    widget->setPalette(palette);
}

void colourBase(QWidget* widget, const QColor& base)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, base);
    widget->setPalette(palette);
}

// Our sans-serif face is a little wider than the one these widths were drawn
// for; a right-aligned caption that no longer fits grows to the left so that
// none of it is cut and its right edge stays where it was.
void fitRightAligned(QLabel* label)
{
    const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2;
    QRect at = label->geometry();
    if (needed > at.width())
        at.setLeft(at.right() + 1 - needed);
    label->setGeometry(at);
}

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
    : QWidget(parent), dm_(state), dialogs_(dialogs), clock_(clock)
{
    ui::installFontSubstitutes();
    registerHelpPages();
    setObjectName(QStringLiteral("Reze"));
    setWindowTitle(QStringLiteral("Brevalon"));
    setWindowIcon(QIcon(programIcon()));
    setFont(namedFont("MS Sans Serif", 8.25));
    setFixedSize(px(11640), px(7860));
    buildControls();
}

Reze::~Reze() = default;

// The controls in the order the window defines them; later ones lie on top.
void Reze::buildControls()
{
    auto* Shape1 = place(new QFrame(this), "Shape1", twips(2160, 4800, 4935, 2895));
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* Line1 = place(new QFrame(this), "Line1", QRect(px(11280), px(4200), 1, px(600)));
    Line1->setFrameStyle(QFrame::VLine | QFrame::Plain);

    auto* saveasfoodcmd = place(new ui::Button3D(QStringLiteral("Save as food list entry"), this), "saveasfoodcmd",
                                twips(2400, 7200, 2175, 375),
                                QStringLiteral("Save this meal as a selection in your food database"));
    auto* deletemealitemcmd = place(new ui::Button3D(QStringLiteral("Remove selected food"), this),
                                    "deletemealitemcmd", twips(4800, 7200, 2055, 375),
                                    QStringLiteral(" Remove food from this meal "));
    auto* importfoodscmd = place(new ui::Button3D(QStringLiteral("Import Foods"), this), "importfoodscmd",
                                 twips(10560, 5760, 735, 495),
                                 QStringLiteral(" View and import from full USDA foods database "));
    importfoodscmd->setFont(namedFont("Tahoma", 8.25));

    LED2 = place(new ui::IndicatorLight(this), "LED2", twips(6600, 5880, 255, 255));
    LED1 = place(new ui::IndicatorLight(this), "LED1", twips(6600, 6840, 255, 255));
    LED2->hide();
    LED1->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(4000);
    connect(Timer1, &QTimer::timeout, this, &Reze::Timer1_timer);

    SSPanel2 = place(new ui::Panel3D({}, this), "SSPanel2", twips(2760, 960, 5655, 4215));
    auto* SSPanel1 = place(new ui::Panel3D(QStringLiteral("           Brevalon"), SSPanel2), "SSPanel1",
                           twips(600, 720, 4575, 3135));
    SSPanel1->setFont(namedFont("Arial", 14, true));
    SSPanel1->setCaptionAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    auto* Label2 = place(new QLabel(QStringLiteral("by the Brevalon team"), SSPanel1), "Label2",
                         twips(840, 720, 2775, 375));
    Label2->setAlignment(Qt::AlignCenter);
    auto* Label3 = place(new QLabel(QStringLiteral("All rights reserved."), SSPanel1), "Label3",
                         twips(1200, 2280, 2175, 255));
    Label3->setAlignment(Qt::AlignCenter);
    for (QLabel* line : {Label2, Label3})
        line->setFont(namedFont("MS Sans Serif", 8.25));
    // The title labels are controls of the control library; without it
    // registered they stay empty.
    Karvo43 = place(new ui::ControlWidget(SSPanel1), "Karvo43", twips(1800, 1440, 1215, 255));
    Karvo43->create(CLSID_Karvo4, storedState(storedKarvo43));
    auto* Image2 = place(new QLabel(SSPanel1), "Image2", twips(240, 240, 480, 480));
    Image2->setPixmap(programIcon());

    auto* reportcmd = place(new ui::Button3D(QStringLiteral("History "), this), "reportcmd",
                            twips(480, 5640, 1095, 495), QStringLiteral(" See your meal records "));
    reportcmd->setPicture(historyPicture());
    auto* websitecmd = place(new ui::Button3D(QStringLiteral("Website"), this), "websitecmd",
                             twips(240, 6840, 1575, 735), QStringLiteral(" Visit the Website "));
    websitecmd->setPicture(websitePicture());

    FreeLink1 = place(new ui::Hyperlink(this), "FreeLink1", twips(7560, 7200, 1335, 135));
    FreeLink1->setAddress(websiteAddress());
    FreeLink1->hide();

    auto* clearincrcmd = place(new QPushButton(QStringLiteral("Clr"), this), "clearincrcmd",
                               twips(6720, 4200, 375, 255), QStringLiteral("Erase the incremental search box "));
    Text1 = place(new QPlainTextEdit(this), "Text1", twips(120, 4680, 1455, 855),
                  QStringLiteral("Analysis of selected food above"));
    Text1->setFont(namedFont("Tahoma", 8.25));
    Text1->setFocusPolicy(Qt::ClickFocus);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->document()->setDocumentMargin(1);
    colourBase(Text1, QColor(192, 192, 192));
    auto* clearcmd = place(new QPushButton(QStringLiteral("Clr"), this), "clearcmd", twips(10800, 4560, 375, 255),
                           QStringLiteral("Erase the string search box "));
    gocmd = place(new QPushButton(QStringLiteral("Go"), this), "gocmd", twips(10800, 4200, 375, 255),
                  QStringLiteral(" Find all foods containing the search string"));
    gocmd->setDefault(true);
    Text2 = place(new QLineEdit(this), "Text2", twips(8280, 4200, 2415, 285));
    searchtxt = place(new QLineEdit(this), "searchtxt", twips(4680, 4200, 1935, 285),
                      QStringLiteral("Type the beginning of the food entry you want to find"));
    auto* deletecmd = place(new QPushButton(QStringLiteral("Delete"), this), "deletecmd", twips(2280, 4080, 855, 255),
                            QStringLiteral("Delete the food entry highlighted above"));
    auto* editcmd = place(new QPushButton(QStringLiteral("Edit"), this), "editcmd", twips(1560, 4080, 615, 255),
                          QStringLiteral("Change the food entry highlighted above"));
    auto* addcmd = place(new QPushButton(QStringLiteral("New food"), this), "addcmd", twips(360, 4080, 1095, 255),
                         QStringLiteral("Add a food to the above list"));
    auto* addselcmd = place(new QPushButton(QStringLiteral("Add selected food from above"), this), "addselcmd",
                            twips(3480, 4920, 2415, 255),
                            QStringLiteral("Add the highlighted food from the main list to this meal"));
    MonthView1 = place(new ui::MonthCalendar(this), "MonthView1", twips(7200, 4800, 3150, 2370),
                       QStringLiteral(" Click the date for which you wish to view or create a meal "));
    MonthView1->setFont(namedFont("MS Sans Serif", 7.5));
    datetxt = place(new QLineEdit(this), "datetxt", twips(2400, 5280, 975, 285),
                    QStringLiteral("Change this date by clicking a date on the calendar"));
    // Set by the calendar only; legible, but not to be typed into or tabbed to.
    datetxt->setReadOnly(true);
    datetxt->setFocusPolicy(Qt::NoFocus);
    Combo1 = place(new QComboBox(this), "Combo1", twips(3480, 5280, 1935, 315),
                   QStringLiteral("Select the meal you wish to view"));
    List2 = place(new QListWidget(this), "List2", twips(2400, 5640, 3015, 1425),
                  QStringLiteral("Foods contained in the meal and date selected above"));
    colourBase(List2, toolTipBackground());
    // An entry ends in the padding of the name field; what does not fit is
    // cut at the edge, as in the food list.
    List2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List2->setTextElideMode(Qt::ElideNone);

    foodModel_ = new FoodListModel(dm_.foods, this);
    List1 = place(new QListView(this), "List1", twips(240, 600, 10785, 3435));
    List1->setModel(foodModel_);
    List1->setUniformItemSizes(true);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setFont(namedFont("Courier New", 9));
    // Entries end in the padding of the serving field; the last few blanks
    // may fall past the edge, which needs no scroll bar.
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List1->setTextElideMode(Qt::ElideNone);
    colourBase(List1, toolTipBackground());
    colourText(List1, darkGreen, QPalette::Text);

    auto* nuteinfocmd = place(new ui::Button3D(QStringLiteral("Nutrients"), this), "nuteinfocmd",
                              twips(120, 6240, 1815, 495),
                              QStringLiteral(" Facts about fat, carbs, protein and calories "));
    nuteinfocmd->setPicture(nutrientsPicture());
    auto* helpsearchcmd =
        place(new QPushButton(QStringLiteral("Help"), this), "helpsearchcmd", twips(7320, 4440, 615, 255));
    auto* helpsearch2cmd =
        place(new QPushButton(QStringLiteral("Help"), this), "helpsearch2cmd", twips(3600, 4440, 615, 255));
    auto* SSPanel3 = place(new ui::Panel3D(QStringLiteral("Meal"), this), "SSPanel3", twips(2400, 4920, 735, 255));
    SSPanel3->setFont(namedFont("Tahoma", 8.25));
    Karvo42 = place(new ui::ControlWidget(this), "Karvo42", twips(2400, 240, 1215, 255));
    Karvo42->create(CLSID_Karvo4, storedState(storedKarvo42));
    auto* quitcmd = place(new ui::Button3D(QStringLiteral("Quit"), this), "quitcmd", twips(10440, 6600, 975, 615),
                          QStringLiteral(" Close Brevalon "));
    quitcmd->setPicture(quitPicture());
    Karvo41 = place(new ui::ControlWidget(this), "Karvo41", twips(960, 120, 1335, 375));
    Karvo41->create(CLSID_Karvo4, storedState(storedKarvo41));
    auto* Image1 = place(new QLabel(this), "Image1", twips(240, 60, 480, 480));
    Image1->setPixmap(programIcon());

    fatpclbl = place(new QLabel(QStringLiteral("Fat %:"), this), "fatpclbl", twips(5520, 6840, 1035, 195),
                     QStringLiteral("Percentage of this meal's calories that are from fat "));
    fatcallbl = place(new QLabel(QStringLiteral("Fat cal:"), this), "fatcallbl", twips(5520, 6600, 1305, 255),
                      QStringLiteral(" Fat grams for this meal, expressed as calories "));
    Label1 = place(new QLabel(QStringLiteral("Selected Food...."), this), "Label1", twips(120, 4440, 1335, 255));
    Label1->hide();
    auto* search2txt = place(new QLabel(QStringLiteral("String search "), this), "search2txt",
                             twips(7200, 4200, 975, 255));
    search2txt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fitRightAligned(search2txt);
    auto* searchlbl = place(new QLabel(QStringLiteral("Incremental search "), this), "searchlbl",
                            twips(3240, 4200, 1455, 255));
    searchlbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fitRightAligned(searchlbl);
    callbl = place(new QLabel(QStringLiteral("Cal"), this), "callbl", twips(5520, 6360, 1305, 195));
    prolbl = place(new QLabel(QStringLiteral("Prot"), this), "prolbl", twips(5520, 6120, 1305, 195));
    carblbl = place(new QLabel(QStringLiteral("Carb"), this), "carblbl", twips(5520, 5880, 945, 195));
    fatlbl = place(new QLabel(QStringLiteral("Fat"), this), "fatlbl", twips(5520, 5640, 1425, 195));
    for (QLabel* total : {callbl, prolbl, carblbl, fatlbl})
        colourText(total, darkGreen);

    // The lines and the frame are drawn under every control; the start-up
    // panel lies over everything until the timer hides it.
    Shape1->lower();
    Line1->lower();
    SSPanel2->raise();

    // The tab order follows the searches, then the meal area.
    setTabOrder(searchtxt, clearincrcmd);
    setTabOrder(clearincrcmd, Text2);
    setTabOrder(Text2, gocmd);
    setTabOrder(gocmd, clearcmd);

    // A change of slot, and a click on the slot already shown, show the meal.
    connect(Combo1, &QComboBox::currentIndexChanged, this, &Reze::Combo1_click);
    connect(Combo1, &QComboBox::activated, this, &Reze::Combo1_click);
    connect(MonthView1, &ui::MonthCalendar::dateClicked, this, &Reze::MonthView1_dateclick);
    connect(addselcmd, &QPushButton::clicked, this, &Reze::addselcmd_click);
    connect(deletemealitemcmd, &QPushButton::clicked, this, &Reze::deletemealitemcmd_click);
    connect(searchtxt, &QLineEdit::textChanged, this, &Reze::searchtxt_change);
    connect(gocmd, &QPushButton::clicked, this, &Reze::gocmd_click);
    connect(clearincrcmd, &QPushButton::clicked, this, &Reze::clearincrcmd_click);
    connect(clearcmd, &QPushButton::clicked, this, &Reze::clearcmd_click);
    connect(helpsearchcmd, &QPushButton::clicked, this, &Reze::helpsearchcmd_click);
    connect(helpsearch2cmd, &QPushButton::clicked, this, &Reze::helpsearch2cmd_click);
    // A click or a key selects an entry; taking the focus only puts the
    // cursor on the first one and chooses no food.
    connect(List1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &Reze::List1_click);
    connect(List1, &QListView::doubleClicked, this, &Reze::List1_dblclick);
    connect(addcmd, &QPushButton::clicked, this, &Reze::addcmd_click);
    connect(editcmd, &QPushButton::clicked, this, &Reze::editcmd_click);
    connect(deletecmd, &QPushButton::clicked, this, &Reze::deletecmd_click);
    connect(saveasfoodcmd, &QPushButton::clicked, this, &Reze::saveasfoodcmd_click);
    connect(nuteinfocmd, &QPushButton::clicked, this, &Reze::nuteinfocmd_click);
    connect(websitecmd, &QPushButton::clicked, this, &Reze::websitecmd_click);
    connect(quitcmd, &QPushButton::clicked, this, &Reze::quitcmd_click);
    connect(reportcmd, &QPushButton::clicked, this, &Reze::reportcmd_click);
    connect(importfoodscmd, &QPushButton::clicked, this, &Reze::importfoodscmd_click);
}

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
        title->put(DISPID_FORECOLOR, com::Variant::i4(192));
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
        dialogs_.message({.text = opened.message()
                                  + QStringLiteral(".\r\n\r\nYour foods cannot be shown, and no food can be saved "
                                                   "until the file can be opened."),
                          .icon = ui::Icon::Warning});
        return;
    }
    const QString reason = dm_.foods.readOnlyReason();
    if (!reason.isEmpty()) {
        dialogs_.message({.text = reason
                                  + QStringLiteral(".\r\n\r\nYour foods and meals are shown, but changes cannot "
                                                   "be saved."),
                          .icon = ui::Icon::Warning});
    }
}

void Reze::form_activate()
{
    // Another program may have changed the foods while this window was away.
    const bool changedOnDisk = dm_.foods.refresh();
    if (changedOnDisk || dm_.newfood == 1 || dm_.editfood == 1 || dm_.importopen == 1)
        makelist();
    dm_.newfood = 0;
    dm_.editfood = 0;
    dm_.importopen = 0;
    selectFood(dm_.listpos);
    dm_.listpos = 0;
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
    }
}

void Reze::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program, as Quit does, so that no
    // hidden window keeps it running.
    event->accept();
    QCoreApplication::quit();
}

void Reze::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the button that has the focus; anywhere else, such as in
    // a one-line box, it runs Go, the window's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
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

void Reze::makelist() { foodModel_->rebuild(dm_.incrterm, dm_.strterm); }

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
    mealShownEmpty_ = meal.records.empty();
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
    dm_.mealShown = {mealDate(), mealSlot()};
    const store::FoodRecord food = dm_.foods.readFood(dm_.curfood);
    const QString answer = dialogs_.input(
        {.prompt = QStringLiteral("One serving is ") + store::fieldValue(food.serving).trimmed()
                   + QStringLiteral("\r\n\r\nHow many servings do you want to add?"),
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
    const int position = List2->currentRow();
    if (position < 0 || List2->selectedItems().isEmpty()) {
        dialogs_.message({.text = QStringLiteral("No item selected!")});
        return;
    }
    // The line of an empty meal names no entry: nothing to remove.
    if (mealShownEmpty_)
        return;
    dm_.mealShown = {mealDate(), mealSlot()};
    if (store::Status removed = dm_.meals.remove(dm_.mealShown, position); !removed.ok()) {
        dialogs_.message({.text = removed.message()});
        return;
    }
    makelist2();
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
    List1->setCurrentIndex(index);  // selects it, which runs List1_click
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
    const bool hadCurrent = dm_.foods.hasFood(dm_.curfood);
    const store::FoodRecord current = dm_.foods.readFood(dm_.curfood);
    if (!dm_.foods.refresh())
        return;
    makelist();
    // Record numbers may have moved: the current food is found by its bytes.
    dm_.curfood = hadCurrent ? dm_.foods.locate(current, dm_.curfood) : 0;
    for (int row = 0; dm_.curfood > 0 && row < foodModel_->rowCount(); ++row) {
        if (foodModel_->record(row) == dm_.curfood) {
            selectFood(row);
            break;
        }
    }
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
    // The file was read again for the deletion: the list shows it as it is.
    makelist();
    if (!deleted.ok()) {
        dm_.listpos = 0;
        dialogs_.message({.text = deleted.message(), .icon = ui::Icon::Warning});
        return;
    }
    // The deleted record's number now names another food, or none: the
    // current food is what gets selected now, else none.
    dm_.curfood = 0;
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
    if (store::Status saved = dm_.foods.appendFood(store::mealAsFood(meal.totals, name, *servings)); !saved.ok()) {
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
        dialogs_.message({.text = QStringLiteral("No web browser could be started to show ")
                                  + FreeLink1->address().toString(),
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
