// The main window's controls: their names, places, captions, tool tips,
// fonts and colours, and the handlers each one is wired to.
#include "reze.h"

#include "dietmod.h"
#include "foodlistmodel.h"
#include "pictures.h"
#include "placement.h"
#include "textcolours.h"
#include "titlelabels.h"
#include "website.h"

#include "ui/button3d.h"
#include "ui/controlwidget.h"
#include "ui/hyperlink.h"
#include "ui/indicatorlight.h"
#include "ui/monthcalendar.h"
#include "ui/panel3d.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const QColor darkGreen(0, 64, 0);

// A list on the desktop's tool-tip colours, read when the window is built:
// the desktop's palette is known only then.
void toolTipColours(QWidget* list)
{
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
    palette.setColor(QPalette::Text, QApplication::palette().color(QPalette::ToolTipText));
    list->setPalette(palette);
}

} // namespace

// The controls in the order the window defines them; later ones lie on top.
void Reze::buildControls()
{
    // Shape1 and Line1 are made first and lowered again at the end, so they stay beneath every
    // control that overlaps them. Line1's place is scaled with px, but its width is a literal
    // single pixel, so the line stays one pixel wide at any scale.
    auto* Shape1 = place(new QFrame(this), "Shape1", twips(2160, 4800, 4935, 2895));
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* Line1 = place(new QFrame(this), "Line1", QRect(px(11280), px(4200), 1, px(600)));
    Line1->setFrameStyle(QFrame::VLine | QFrame::Plain);

    auto* saveasfoodcmd =
        place(new ui::Button3D(QStringLiteral("Save as food list entry"), this), "saveasfoodcmd",
              twips(2400, 7200, 2175, 375), QStringLiteral("Save this meal as a selection in your food database"));
    auto* deletemealitemcmd = place(new ui::Button3D(QStringLiteral("Remove selected food"), this), "deletemealitemcmd",
                                    twips(4800, 7200, 2055, 375), QStringLiteral(" Remove food from this meal "));
    auto* importfoodscmd =
        place(new ui::Button3D(QStringLiteral("Import Foods"), this), "importfoodscmd", twips(10560, 5760, 735, 495),
              QStringLiteral(" View and import from full USDA foods database "));
    importfoodscmd->setFont(namedFont("Tahoma", 8.25));

    // Both lights start hidden; makelist2 shows each one only when the meal on show calls for it.
    // form_load sets them to 155 by 155 before the first meal is shown.
    LED2 = place(new ui::IndicatorLight(this), "LED2", twips(6600, 5880, 255, 255));
    LED1 = place(new ui::IndicatorLight(this), "LED1", twips(6600, 6840, 255, 255));
    LED2->hide();
    LED1->hide();

    // The start-up panel stays up for four seconds. form_load starts the timer, and Timer1_timer
    // hides SSPanel2 and stops the timer on its first timeout, so it fires once.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(4000);
    connect(Timer1, &QTimer::timeout, this, &Reze::Timer1_timer);

    // SSPanel1 and its labels are children of SSPanel2, so their places are measured from their
    // parent's corner, and hiding SSPanel2 hides the whole group.
    SSPanel2 = place(new ui::Panel3D({}, this), "SSPanel2", twips(2760, 960, 5655, 4215));
    auto* SSPanel1 = place(new ui::Panel3D(QStringLiteral("           Brevalon"), SSPanel2), "SSPanel1",
                           twips(600, 720, 4575, 3135));
    SSPanel1->setFont(namedFont("Arial", 14, true));
    SSPanel1->setCaptionAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    auto* Label2 =
        place(new QLabel(QStringLiteral("by the Brevalon team"), SSPanel1), "Label2", twips(840, 720, 2775, 375));
    Label2->setAlignment(Qt::AlignCenter);
    auto* Label3 =
        place(new QLabel(QStringLiteral("All rights reserved."), SSPanel1), "Label3", twips(1200, 2280, 2175, 255));
    Label3->setAlignment(Qt::AlignCenter);
    // Qt passes a parent's font on to its children. Without this loop, both lines would take
    // SSPanel1's 14-point bold Arial.
    for (QLabel* line : {Label2, Label3})
        line->setFont(namedFont("MS Sans Serif", 8.25));
    // The title labels are controls of the control library; without it
    // registered they stay empty.
    Karvo43 = place(new ui::ControlWidget(SSPanel1), "Karvo43", twips(1800, 1440, 1215, 255));
    // form_load colours all three title controls once they exist. It also overwrites the text of
    // Karvo42 and Karvo43.
    Karvo43->create(CLSID_Karvo4, storedState(storedKarvo43));
    auto* Image2 = place(new QLabel(SSPanel1), "Image2", twips(240, 240, 480, 480));
    Image2->setPixmap(programIcon());

    auto* reportcmd = place(new ui::Button3D(QStringLiteral("History "), this), "reportcmd",
                            twips(480, 5640, 1095, 495), QStringLiteral(" See your meal records "));
    reportcmd->setPicture(historyPicture());
    auto* websitecmd = place(new ui::Button3D(QStringLiteral("Website"), this), "websitecmd",
                             twips(240, 6840, 1575, 735), QStringLiteral(" Visit the Website "));
    websitecmd->setPicture(websitePicture());

    // The link is never shown. websitecmd_click sets its address again before each follow, so the
    // address given here only holds until the first click.
    FreeLink1 = place(new ui::Hyperlink(this), "FreeLink1", twips(7560, 7200, 1335, 135));
    FreeLink1->setAddress(websiteAddress());
    FreeLink1->hide();

    auto* clearincrcmd = place(new QPushButton(QStringLiteral("Clr"), this), "clearincrcmd",
                               twips(6720, 4200, 375, 255), QStringLiteral("Erase the incremental search box "));
    // The analysis box only displays text. ClickFocus keeps Tab from stopping on it. Because it
    // has no wrapping and no scroll bars, a line wider than the box is cut at the edge.
    // List1_click fills it, and makelist clears it when no food is current.
    Text1 = place(new QPlainTextEdit(this), "Text1", twips(120, 4680, 1455, 855),
                  QStringLiteral("Analysis of selected food above"));
    Text1->setFont(namedFont("Tahoma", 8.25));
    Text1->setFocusPolicy(Qt::ClickFocus);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->document()->setDocumentMargin(1);
    QPalette lightGrey = Text1->palette();
    lightGrey.setColor(QPalette::Base, QColor(192, 192, 192));
    lightGrey.setColor(QPalette::Text, Qt::black);
    Text1->setPalette(lightGrey);
    auto* clearcmd = place(new QPushButton(QStringLiteral("Clr"), this), "clearcmd", twips(10800, 4560, 375, 255),
                           QStringLiteral("Erase the string search box "));
    // Being the default button is not enough on its own. keyPressEvent also sends Enter to Go
    // whenever the focus is not on a button.
    gocmd = place(new QPushButton(QStringLiteral("Go"), this), "gocmd", twips(10800, 4200, 375, 255),
                  QStringLiteral(" Find all foods containing the search string"));
    gocmd->setDefault(true);
    // The string search box is read only when Go runs, unlike searchtxt, which rebuilds the list
    // on every change.
    Text2 = place(new QLineEdit(this), "Text2", twips(8280, 4200, 2415, 285));
    searchtxt = place(new QLineEdit(this), "searchtxt", twips(4680, 4200, 1935, 285),
                      QStringLiteral("Type the beginning of the food entry you want to find"));
    auto* deletecmd = place(new QPushButton(QStringLiteral("Delete"), this), "deletecmd", twips(2280, 4080, 855, 255),
                            QStringLiteral("Delete the food entry highlighted above"));
    auto* editcmd = place(new QPushButton(QStringLiteral("Edit"), this), "editcmd", twips(1560, 4080, 615, 255),
                          QStringLiteral("Change the food entry highlighted above"));
    auto* addcmd = place(new QPushButton(QStringLiteral("New food"), this), "addcmd", twips(360, 4080, 1095, 255),
                         QStringLiteral("Add a food to the above list"));
    auto* addselcmd =
        place(new QPushButton(QStringLiteral("Add selected food from above"), this), "addselcmd",
              twips(3480, 4920, 2415, 255), QStringLiteral("Add the highlighted food from the main list to this meal"));
    MonthView1 = place(new ui::MonthCalendar(this), "MonthView1", twips(7200, 4800, 3150, 2370),
                       QStringLiteral(" Click the date for which you wish to view or create a meal "));
    MonthView1->setFont(namedFont("MS Sans Serif", 7.5));
    datetxt = place(new QLineEdit(this), "datetxt", twips(2400, 5280, 975, 285),
                    QStringLiteral("Change this date by clicking a date on the calendar"));
    // Set by the calendar only; legible, but not to be typed into or tabbed to.
    datetxt->setReadOnly(true);
    datetxt->setFocusPolicy(Qt::NoFocus);
    // The combo is empty until makecombo fills it in form_load. While it is empty, currentIndex is
    // -1, and mealSlot turns that into slot 0.
    Combo1 = place(new QComboBox(this), "Combo1", twips(3480, 5280, 1935, 315),
                   QStringLiteral("Select the meal you wish to view"));
    List2 = place(new QListWidget(this), "List2", twips(2400, 5640, 3015, 1425),
                  QStringLiteral("Foods contained in the meal and date selected above"));
    // Unlike Text1's fixed grey, List2 takes the desktop's tool-tip colours.
    toolTipColours(List2);
    // An entry ends in the padding of the name field; what does not fit is
    // cut at the edge, as in the food list.
    List2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List2->setTextElideMode(Qt::ElideNone);

    // The model is parented to the window, which owns it and deletes it. foodModel_ is just a
    // pointer to it. The model must exist before List1 can be given it.
    foodModel_ = new FoodListModel(dm_.foods, this);
    List1 = place(new QListView(this), "List1", twips(240, 600, 10785, 3435));
    List1->setModel(foodModel_);
    // With uniform sizes, the view measures a single row and uses that height for every row. A
    // list with very many foods depends on this.
    List1->setUniformItemSizes(true);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    // A million foods take the view tens of milliseconds to lay out: it lays
    // out the first rows at once and the rest while it is idle.
    List1->setLayoutMode(QListView::Batched);
    // makelist reads kFoodListBatch too. When the current food's row is at or past the first
    // batch, makelist switches the view to SinglePass so the row is laid out and can be scrolled
    // to. Otherwise it returns to Batched.
    List1->setBatchSize(kFoodListBatch);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Courier New is a fixed-width face, so the padded fields of each entry line up in columns
    // from row to row.
    List1->setFont(namedFont("Courier New", 9));
    // Entries end in the padding of the serving field; the last few blanks
    // may fall past the edge, which needs no scroll bar.
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List1->setTextElideMode(Qt::ElideNone);
    toolTipColours(List1);
    colourText(List1, QPalette::Text, darkGreen, QPalette::Base, kClassicToolTip);

    auto* nuteinfocmd =
        place(new ui::Button3D(QStringLiteral("Nutrients"), this), "nuteinfocmd", twips(120, 6240, 1815, 495),
              QStringLiteral(" Facts about fat, carbs, protein and calories "));
    nuteinfocmd->setPicture(nutrientsPicture());
    // The numbering does not follow screen order. helpsearchcmd sits beside the string search and
    // shows stringSearchHelp. helpsearch2cmd sits by the incremental search and shows
    // incrementalSearchHelp.
    auto* helpsearchcmd =
        place(new QPushButton(QStringLiteral("Help"), this), "helpsearchcmd", twips(7320, 4440, 615, 255));
    auto* helpsearch2cmd =
        place(new QPushButton(QStringLiteral("Help"), this), "helpsearch2cmd", twips(3600, 4440, 615, 255));
    // This panel's caption is reused as the screen-reader name of the meal list.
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

    // The captions given here for the six total labels last only until makelist2 sets the meal's
    // totals. fitCaption then narrows any that do not fit. Only the four labels in the loop below
    // get dark green.
    fatpclbl = place(new QLabel(QStringLiteral("Fat %:"), this), "fatpclbl", twips(5520, 6840, 1035, 195),
                     QStringLiteral("Percentage of this meal's calories that are from fat "));
    fatcallbl = place(new QLabel(QStringLiteral("Fat cal:"), this), "fatcallbl", twips(5520, 6600, 1305, 255),
                      QStringLiteral(" Fat grams for this meal, expressed as calories "));
    Label1 = place(new QLabel(QStringLiteral("Selected Food...."), this), "Label1", twips(120, 4440, 1335, 255));
    Label1->hide();
    // Despite its name, search2txt is a caption label, not an input box. It is the buddy of Text2.
    auto* search2txt =
        place(new QLabel(QStringLiteral("String search "), this), "search2txt", twips(7200, 4200, 975, 255));
    search2txt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fitRightAligned(search2txt);
    auto* searchlbl =
        place(new QLabel(QStringLiteral("Incremental search "), this), "searchlbl", twips(3240, 4200, 1455, 255));
    searchlbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fitRightAligned(searchlbl);
    callbl = place(new QLabel(QStringLiteral("Cal"), this), "callbl", twips(5520, 6360, 1305, 195));
    prolbl = place(new QLabel(QStringLiteral("Prot"), this), "prolbl", twips(5520, 6120, 1305, 195));
    carblbl = place(new QLabel(QStringLiteral("Carb"), this), "carblbl", twips(5520, 5880, 945, 195));
    fatlbl = place(new QLabel(QStringLiteral("Fat"), this), "fatlbl", twips(5520, 5640, 1425, 195));
    // Fat % and fat calories are not in this list and keep the window's colours.
    for (QLabel* total : {callbl, prolbl, carblbl, fatlbl})
        colourText(total, QPalette::WindowText, darkGreen, QPalette::Window, kClassicFace);

    // What screen readers call the controls without a caption of their own:
    // a box by the label beside it, a list by what it holds, a light by what
    // it warns of. Tool tips are their descriptions.
    searchlbl->setBuddy(searchtxt);
    // The caption ends in a blank. Trimming keeps that blank out of the name a screen reader
    // speaks.
    searchtxt->setAccessibleName(searchlbl->text().trimmed());
    search2txt->setBuddy(Text2);
    Text2->setAccessibleName(search2txt->text().trimmed());
    Text2->setAccessibleDescription(QStringLiteral("Lists the foods whose name contains this text, on Go"));
    Text1->setAccessibleName(QStringLiteral("Analysis of selected food"));
    List1->setAccessibleName(QStringLiteral("Foods"));
    List1->setAccessibleDescription(
        QStringLiteral("Your food database; the highlighted food is the one the commands use"));
    List2->setAccessibleName(SSPanel3->caption());
    datetxt->setAccessibleName(QStringLiteral("Meal date"));
    Combo1->setAccessibleName(QStringLiteral("Meal slot"));
    MonthView1->setAccessibleName(QStringLiteral("Meal calendar"));
    clearincrcmd->setAccessibleName(QStringLiteral("Clear incremental search"));
    clearcmd->setAccessibleName(QStringLiteral("Clear string search"));
    gocmd->setAccessibleName(QStringLiteral("Go string search"));
    helpsearchcmd->setAccessibleName(QStringLiteral("Help on string search"));
    helpsearch2cmd->setAccessibleName(QStringLiteral("Help on incremental search"));
    // These texts are what each light says it warns of. They match the tool tips a sighted user
    // sees next to the lights.
    LED2->setWarning(QStringLiteral("Carbohydrate over 60 g"));
    LED1->setWarning(QStringLiteral("Fat over 30 % of calories"));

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
    // The handler rereads the calendar's date itself, so the signal's argument is not used.
    connect(MonthView1, &ui::MonthCalendar::dateClicked, this, &Reze::MonthView1_dateclick);
    connect(addselcmd, &QPushButton::clicked, this, &Reze::addselcmd_click);
    connect(deletemealitemcmd, &QPushButton::clicked, this, &Reze::deletemealitemcmd_click);
    // textChanged fires on clear and setText as well as on typing. So clearing the box in
    // clearincrcmd_click already rebuilds the list through this connection.
    connect(searchtxt, &QLineEdit::textChanged, this, &Reze::searchtxt_change);
    connect(gocmd, &QPushButton::clicked, this, &Reze::gocmd_click);
    connect(clearincrcmd, &QPushButton::clicked, this, &Reze::clearincrcmd_click);
    connect(clearcmd, &QPushButton::clicked, this, &Reze::clearcmd_click);
    connect(helpsearchcmd, &QPushButton::clicked, this, &Reze::helpsearchcmd_click);
    connect(helpsearch2cmd, &QPushButton::clicked, this, &Reze::helpsearch2cmd_click);
    // A click or a key selects an entry; taking the focus only puts the
    // cursor on the first one and chooses no food.
    connect(List1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &Reze::List1_click);
    // Double-clicking a food adds it to the shown meal. This passes through addselcmd_click, so
    // the same checks and questions apply.
    connect(List1, &QListView::doubleClicked, this, &Reze::List1_dblclick);
    connect(addcmd, &QPushButton::clicked, this, &Reze::addcmd_click);
    connect(editcmd, &QPushButton::clicked, this, &Reze::editcmd_click);
    connect(deletecmd, &QPushButton::clicked, this, &Reze::deletecmd_click);
    connect(saveasfoodcmd, &QPushButton::clicked, this, &Reze::saveasfoodcmd_click);
    connect(nuteinfocmd, &QPushButton::clicked, this, &Reze::nuteinfocmd_click);
    connect(websitecmd, &QPushButton::clicked, this, &Reze::websitecmd_click);
    // Quit only asks the window to close, so closeEvent decides. The program quits only once every
    // window it opened has closed.
    connect(quitcmd, &QPushButton::clicked, this, &Reze::quitcmd_click);
    connect(reportcmd, &QPushButton::clicked, this, &Reze::reportcmd_click);
    connect(importfoodscmd, &QPushButton::clicked, this, &Reze::importfoodscmd_click);
}
