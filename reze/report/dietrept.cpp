/*
 * Builds and runs the history report window. The constructor lays out fixed-size controls.
 * form_load centres and opens the window and fills From and To with the week ending today. Every
 * range button rewrites those two boxes and then calls makelist, which parses the dates back out
 * of the boxes and asks store::buildHistory for the lines between them. The boxes are disabled, so
 * the buttons are the only way to change the range.
 */
#include "dietrept.h"

#include "dietmod.h"
#include "pictures.h"
#include "placement.h"
#include "textcolours.h"
#include "titlelabels.h"
#include "website.h"

#include "print/printservice.h"
#include "store/history.h"

#include "ui/clock.h"
#include "ui/controlwidget.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QStringListModel>

// The state, dialogs and clock are held by reference and must outlive this window.
dietrept::dietrept(dietmod& state, ui::Dialogs& dialogs, const ui::Clock& clock, QWidget* mainWindow)
    : ChildWindow(mainWindow)
    , dm_(state)
    , dialogs_(dialogs)
    , clock_(clock)
{
    ui::installFontSubstitutes();
    setObjectName(QStringLiteral("dietrept"));
    setWindowTitle(QString());
    setWindowIcon(QIcon(programIcon()));
    setFont(namedFont("MS Sans Serif", 8.25));
    // Every control is placed at a fixed position, so the window cannot be resized.
    setFixedSize(px(8640), px(6900));
    buildControls();
}

dietrept::~dietrept() = default;

void dietrept::buildControls()
{
    auto* Image1 = place(new QLabel(this), "Image1", twips(240, 120, 480, 480));
    Image1->setPixmap(programIcon());
    Karvo41 = place(new ui::ControlWidget(this), "Karvo41", twips(840, 180, 1335, 375));
    Karvo41->create(CLSID_Karvo4, storedState(storedKarvo41));

    place(rightAligned(new QLabel(QStringLiteral("# Weeks to view: "), this)), "Label3", twips(3840, 240, 1935, 255));
    const char* weekNames[] = {"Command1", "Command2", "Command3", "Command4"};
    const QString weekTips[] = {QStringLiteral("Week ending today"), QStringLiteral("Two weeks ending today"),
                                QStringLiteral("Three weeks ending today"), QStringLiteral("Four weeks ending today")};
    // This array runs parallel to weekNames and weekTips, so button i+1 calls Command(i+1)_click,
    // which shows the 7*(i+1) days before today.
    void (dietrept::*weekClicks[])() = {&dietrept::Command1_click, &dietrept::Command2_click, &dietrept::Command3_click,
                                        &dietrept::Command4_click};
    for (int i = 0; i < 4; ++i) {
        // The buttons step 600 to the right from 5880; the fourth (i=3) sits at 7680, lined up
        // with nextcmd below it.
        auto* week = place(new QPushButton(QString::number(i + 1), this), weekNames[i],
                           twips(5880 + i * 600, 180, 495, 375), weekTips[i]);
        week->setAccessibleName(weekTips[i]);
        connect(week, &QPushButton::clicked, this, weekClicks[i]);
    }

    place(rightAligned(new QLabel(QStringLiteral(" Day to view: "), this)), "Label5", twips(3840, 720, 1935, 255));
    prevcmd = place(new QPushButton(QStringLiteral("<"), this), "prevcmd", twips(5880, 660, 495, 375),
                    QStringLiteral("Previous day"));
    auto* todaycmd = place(new QPushButton(QStringLiteral("Today "), this), "todaycmd", twips(6480, 660, 1095, 375),
                           QStringLiteral("See today only"));
    nextcmd = place(new QPushButton(QStringLiteral(">"), this), "nextcmd", twips(7680, 660, 495, 375),
                    QStringLiteral("Next day"));
    prevcmd->setAccessibleName(QStringLiteral("Previous day"));
    nextcmd->setAccessibleName(QStringLiteral("Next day"));
    todaycmd->setAccessibleName(QStringLiteral("Today"));
    // Previous and next only move a one-day range. They start disabled, Today enables them, and
    // the week buttons disable them again.
    for (QPushButton* day : {prevcmd, nextcmd}) {
        day->setFont(namedFont("MS Sans Serif", 8.25, true));
        day->setEnabled(false);
    }

    auto* Label1 = place(rightAligned(new QLabel(QStringLiteral("From "), this)), "Label1", twips(120, 1140, 600, 255));
    fromtxt = place(new QLineEdit(this), "fromtxt", twips(720, 1080, 1335, 315));
    auto* Label2 = place(rightAligned(new QLabel(QStringLiteral("To "), this)), "Label2", twips(2160, 1140, 360, 255));
    totext = place(new QLineEdit(this), "totext", twips(2520, 1080, 1335, 315));
    Label1->setBuddy(fromtxt);
    Label2->setBuddy(totext);
    fromtxt->setAccessibleName(QStringLiteral("From"));
    totext->setAccessibleName(QStringLiteral("To"));
    // The boxes only show the range; their text is also its only record, since makelist reads the
    // dates back from it.
    for (QLineEdit* box : {fromtxt, totext})
        box->setEnabled(false);

    // The heading's four words stand over the list's four number columns.
    auto* Label4 =
        place(new QLabel(QStringLiteral("   Fat(g)             Carbs(g)         Protein(g)      Calories"), this),
              "Label4", twips(3240, 1560, 5280, 255));
    colourText(Label4, QPalette::WindowText, QColor(0, 0, 192), QPalette::Window, kClassicFace);

    List1 = place(new QListView(this), "List1", twips(120, 1830, 8400, 4230));
    lines_ = new QStringListModel(this);
    List1->setModel(lines_);
    // A fixed-width font keeps the number columns of each line aligned under the Label4 heading.
    List1->setFont(namedFont("Courier New", 9.75));
    List1->setUniformItemSizes(true);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setAccessibleName(QStringLiteral("History"));

    auto* printcmd = place(new QPushButton(QStringLiteral("Print"), this), "printcmd", twips(6120, 6300, 1095, 375),
                           QStringLiteral(" Print the above list as it appears "));
    auto* quitcmd = place(new QPushButton(QStringLiteral("Close"), this), "quitcmd", twips(7320, 6300, 1095, 375),
                          QStringLiteral(" Leave the report form "));
    printcmd->setAccessibleName(QStringLiteral("Print"));
    quitcmd->setAccessibleName(QStringLiteral("Close"));

    connect(prevcmd, &QPushButton::clicked, this, &dietrept::prevcmd_click);
    connect(todaycmd, &QPushButton::clicked, this, &dietrept::todaycmd_click);
    connect(nextcmd, &QPushButton::clicked, this, &dietrept::nextcmd_click);
    connect(printcmd, &QPushButton::clicked, this, &dietrept::printcmd_click);
    connect(quitcmd, &QPushButton::clicked, this, &dietrept::quitcmd_click);
}

void dietrept::form_load()
{
    // Centres the window on its screen; if it has no screen yet, it stays where it was.
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
    open();
    // Lets the opened window paint before the data files are read to build the list.
    QCoreApplication::processEvents();
    // Sets the same span that the one-week button uses.
    totext->setText(store::historyBoxText(clock_.today()));
    fromtxt->setText(store::historyBoxText(clock_.today().addDays(-7)));
    makelist();
    colourTitle(Karvo41);
}

void dietrept::makelist()
{
    // The range comes from the box text, so historyBoxText and historyBoxDate must round-trip a
    // date.
    const store::History history = store::buildHistory(dm_.directory, store::historyBoxDate(fromtxt->text()),
                                                       store::historyBoxDate(totext->text()));
    lines_->setStringList(history.lines);
    // The lines that could be read are shown first; any unread files are then reported together in
    // one message.
    if (!history.unread.empty())
        dialogs_.message({store::unreadMessage(history.unread)});
}

// For example, days=14 gives From = today−14 and To = today.
void dietrept::showDaysBefore(int days)
{
    totext->setText(store::historyBoxText(clock_.today()));
    fromtxt->setText(store::historyBoxText(clock_.today().addDays(-days)));
    prevcmd->setEnabled(false);
    nextcmd->setEnabled(false);
    makelist();
}

void dietrept::todaycmd_click()
{
    // Both boxes get today's date, which gives the one-day range that previous and next step
    // through.
    fromtxt->setText(store::historyBoxText(clock_.today()));
    totext->setText(fromtxt->text());
    prevcmd->setEnabled(true);
    nextcmd->setEnabled(true);
    makelist();
}

// Starts from the From box alone and always leaves a one-day range.
void dietrept::moveDay(int days)
{
    // To is ignored: with From on day D, one click on next sets both boxes to D+1.
    fromtxt->setText(store::historyBoxText(store::historyBoxDate(fromtxt->text()).addDays(days)));
    totext->setText(fromtxt->text());
    makelist();
}

void dietrept::printcmd_click()
{
    // Prints the list's current lines exactly as shown, followed by the website text, in a
    // 12-point fixed-width font.
    const print::Page page{QStringLiteral("Brevalon summary"), QStringLiteral("Courier New"), 12, true,
                           store::printedHistory(lines_->stringList(), printedWebsite().toString())};
    const print::Outcome printed = print::printPage(page);
    // Falling back to a PDF is checked before ok(), so it gets its own message with the file's
    // path. Any other failure reports where it happened, and a printed page gives no message.
    if (printed.kind == print::Outcome::Kind::PdfFile) {
        dialogs_.message(
            {QStringLiteral("There is no printer, so the report was saved as a PDF file:\r\n%1").arg(printed.where)});
    } else if (!printed.ok()) {
        dialogs_.message({QStringLiteral("The report could not be printed.\r\n%1").arg(printed.where)});
    }
}

// Both the Close button and the window's close request end here.
void dietrept::quitcmd_click() { finish(); }
