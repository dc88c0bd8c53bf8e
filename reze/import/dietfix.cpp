/*
 * Lets the user pick foods from the reference food file, append them to the food database and
 * optionally print their names. form_load opens the window and loads the file into reference_; if
 * that fails, the window closes again. FoodListModel lists the file filtered by two terms:
 * incrterm_, taken from the incremental box on every edit, and strterm_, taken from the string box
 * on Go or Enter. makelist rebuilds the model with both terms and updates the count label.
 * Transfer appends the selected foods one at a time, in list order, inside one undo group, and
 * stops at the first failure.
 */
#include "dietfix.h"

#include "dietmod.h"
#include "foodlistmodel.h"
#include "pictures.h"
#include "placement.h"
#include "textcolours.h"

#include "store/fields.h"
#include "store/foodtexts.h"

#include "print/printservice.h"

#include "ui/busypointer.h"
#include "ui/button3d.h"
#include "ui/clock.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>

#include <algorithm>

namespace {

// Places a right-aligned label and makes it the buddy of box, so its mnemonic moves focus to the
// box. The box gets the label's trimmed text as its accessible name, so "Incremental search "
// names it "Incremental search".
QLabel* caption(QWidget* parent, const char* name, const QString& text, const QRect& at, QWidget* box)
{
    auto* label = place(new QLabel(text, parent), name, at);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(box);
    box->setAccessibleName(text.trimmed());
    fitRightAligned(label);
    return label;
}

// " 3": a count with the blank of its sign, as the program writes counts.
QString countText(qsizetype n) { return QLatin1Char(' ') + QString::number(n); }

} // namespace

dietfix::dietfix(dietmod& state, ui::Dialogs& dialogs, const ui::Clock& clock, QWidget* mainWindow)
    : ChildWindow(mainWindow)
    , dm_(state)
    , dialogs_(dialogs)
    , clock_(clock)
{
    ui::installFontSubstitutes();
    setObjectName(QStringLiteral("dietfix"));
    setWindowTitle(QStringLiteral("Brevalon Import Foods"));
    setWindowIcon(QIcon(programIcon()));
    setFont(namedFont("MS Sans Serif", 8.25));
    // The size is fixed because the controls below are placed at absolute positions rather than by
    // a layout.
    setFixedSize(px(11280), px(7200));
    buildControls();
    // The window is centred on the screen it is on, when it has one.
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

dietfix::~dietfix() = default;

void dietfix::buildControls()
{
    auto* whatsthiscmd =
        place(new ui::Button3D(QStringLiteral("What's this?"), this), "whatsthiscmd", twips(120, 120, 1455, 375));

    // The model reads reference_, which stays empty until form_load loads the file.
    model_ = new FoodListModel(reference_, this);
    List1 = place(new QListView(this), "List1", twips(120, 600, 11040, 5055));
    List1->setModel(model_);
    List1->setUniformItemSizes(true);
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A million foods take the view tens of milliseconds to lay out: it lays
    // out the first rows at once and the rest while it is idle.
    List1->setLayoutMode(QListView::Batched);
    List1->setBatchSize(kFoodListBatch);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setFont(namedFont("Courier New", 9, true));
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List1->setTextElideMode(Qt::ElideNone);
    List1->setAccessibleName(QStringLiteral("Reference foods"));
    List1->setAccessibleDescription(QStringLiteral("USDA foods to import; select one or several"));
    // The list's background is the application palette's tool-tip background colour.
    QPalette palette = List1->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
    List1->setPalette(palette);
    colourText(List1, QPalette::Text, QColor(128, 64, 64), QPalette::Base, kClassicToolTip);

    Text2 = place(new QLineEdit(this), "Text2", twips(1800, 5760, 2295, 285));
    caption(this, "Label1", QStringLiteral("Incremental search "), twips(120, 5775, 1635, 255), Text2);
    Text2->setAccessibleDescription(QStringLiteral("Lists the foods whose name begins with this text"));
    auto* clear2cmd = place(new ui::Button3D(QStringLiteral("Clear"), this), "clear2cmd", twips(4140, 5745, 735, 315));
    clear2cmd->setAccessibleName(QStringLiteral("Clear incremental search"));

    Text1 = place(new QLineEdit(this), "Text1", twips(6360, 5760, 2655, 285));
    caption(this, "Label2", QStringLiteral("String search "), twips(5040, 5775, 1275, 255), Text1);
    Text1->setAccessibleDescription(QStringLiteral("Lists the foods whose name contains this text, on Go"));
    auto* gocmd = place(new ui::Button3D(QStringLiteral("Go"), this), "gocmd", twips(9060, 5745, 735, 315));
    auto* clearcmd = place(new ui::Button3D(QStringLiteral("Clear"), this), "clearcmd", twips(9840, 5745, 735, 315));
    clearcmd->setAccessibleName(QStringLiteral("Clear string search"));

    auto* transfercmd = place(new ui::Button3D(QStringLiteral("Import Selection(s) to Brevalon Database"), this),
                              "transfercmd", twips(120, 6360, 4815, 615));
    transfercmd->setFont(namedFont("Tahoma", 9.75, true));
    auto* quitcmd = place(new ui::Button3D(QStringLiteral("Close"), this), "quitcmd", twips(5280, 6360, 1695, 615));
    quitcmd->setFont(namedFont("Tahoma", 9.75, true));
    Label3 = place(new QLabel(this), "Label3", twips(7320, 6540, 3840, 255));
    Label3->setAlignment(Qt::AlignCenter);

    setTabOrder(List1, Text2);
    setTabOrder(Text2, clear2cmd);
    setTabOrder(clear2cmd, Text1);
    setTabOrder(Text1, gocmd);
    setTabOrder(gocmd, clearcmd);
    setTabOrder(clearcmd, transfercmd);
    setTabOrder(transfercmd, quitcmd);

    connect(whatsthiscmd, &QPushButton::clicked, this, &dietfix::whatsthiscmd_click);
    connect(Text2, &QLineEdit::textChanged, this, &dietfix::Text2_change);
    connect(clear2cmd, &QPushButton::clicked, this, &dietfix::clear2cmd_click);
    connect(gocmd, &QPushButton::clicked, this, &dietfix::gocmd_click);
    // Enter in the string box runs its search, as Go does.
    connect(Text1, &QLineEdit::returnPressed, this, &dietfix::gocmd_click);
    connect(clearcmd, &QPushButton::clicked, this, &dietfix::clearcmd_click);
    connect(transfercmd, &QPushButton::clicked, this, &dietfix::transfercmd_click);
    connect(quitcmd, &QPushButton::clicked, this, &dietfix::quitcmd_click);
}

void dietfix::form_load()
{
    // The window is opened before the load, so the busy pointer and any failure message appear
    // over a window that is already shown.
    open();
    const QString path = QDir(dm_.directory).absoluteFilePath(QLatin1String(store::ReferenceFoods::kFileName));
    // This value is set only so it can be declared outside the block; the load inside the busy
    // block overwrites it.
    store::Status loaded = store::Status::done();
    {
        ui::BusyPointer busy;
        loaded = reference_.load(path);
    }
    if (!loaded.ok()) {
        dialogs_.message(
            {.text = QStringLiteral("The reference food file bvuninst.dlm cannot be read (%1).\r\n\r\n"
                                    "It belongs in %2. Copy bvuninst.dlm from Brevalon's data into that "
                                    "folder again (\"make run\" puts it there when it is missing), then "
                                    "choose Import Foods once more.")
                         .arg(loaded.message(), QDir::toNativeSeparators(QDir(dm_.directory).absolutePath())),
             .icon = ui::Icon::Warning});
        // A failed load leaves through Close, which also empties both search terms.
        quitcmd_click();
        return;
    }
    makelist();
}

void dietfix::makelist()
{
    ui::BusyPointer busy;
    // Both terms are applied on every rebuild. The label shows the number of rows listed, so 1234
    // rows give " 1234 Foods".
    model_->rebuild(incrterm_, strterm_);
    Label3->setText(countText(model_->rowCount()) + QStringLiteral(" Foods"));
}

void dietfix::Text2_change()
{
    // Every edit rebuilds the list, so the incremental filter follows the typing.
    incrterm_ = store::searchTerm(Text2->text());
    makelist();
}

void dietfix::gocmd_click()
{
    // The string term is read from its box only here, on Go or on Enter.
    strterm_ = store::searchTerm(Text1->text());
    // An emptied term takes effect at the next rebuild.
    if (!strterm_.isEmpty())
        makelist();
}

void dietfix::clearcmd_click()
{
    // When the box is already empty there is no rebuild and focus does not move.
    if (Text1->text().isEmpty())
        return;
    Text1->clear();
    // Unlike Go with an empty box, Clear rebuilds at once with the emptied term.
    strterm_.clear();
    makelist();
    Text1->setFocus();
}

void dietfix::clear2cmd_click()
{
    if (Text2->text().isEmpty())
        return;
    Text2->clear(); // its change handler empties the term and rebuilds
    makelist();
    Text2->setFocus();
}

void dietfix::transfercmd_click()
{
    // The foods of one transfer are one step of undo.
    const store::ChangeLog::Group step(dm_.changes, QStringLiteral("Import Foods"));
    // The selected entries in the order they are listed on screen.
    QModelIndexList selected = List1->selectionModel()->selectedIndexes();
    // selectedIndexes returns rows in selection order. Sorting by row appends them in list order,
    // so rows picked as 9, 2, 5 are added as 2, 5, 9.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });

    QStringList names;
    for (const QModelIndex& entry : selected) {
        // record() maps a row as listed to its record in the reference file, so rows of a filtered
        // list still find their food.
        const store::FoodRecord food = reference_.food(model_->record(entry.row()));
        // At the first failed append the loop stops. Foods already appended stay in the database,
        // and the message counts them from names.
        if (store::Status appended = dm_.foods.appendFood(food); !appended.ok()) {
            dialogs_.message({.text = appended.message() + QStringLiteral("\r\n\r\n") + countText(names.size()) +
                                      QStringLiteral(" Items transferred before the error."),
                              .title = QString(),
                              .icon = ui::Icon::Warning});
            break;
        }
        // The name field as stored, padding included; a byte never assigned
        // prints as a blank.
        names << store::fieldText(food.name).replace(QChar(0), QLatin1Char(' '));
    }
    // names is empty either when nothing was selected, which is reported here, or when the first
    // append failed, which the loop has already reported.
    if (names.isEmpty()) {
        if (selected.isEmpty())
            dialogs_.message({.text = QStringLiteral("No items selected for import!"), .title = QString()});
        return;
    }
    // Printing is offered only after at least one food was appended.
    const ui::Answer print =
        dialogs_.message({.text = countText(names.size()) + QStringLiteral(" Items transferred\r\n\r\n"
                                                                           "Print a list of transferred items?"),
                          .title = QString(),
                          .buttons = ui::Buttons::YesNo});
    if (print == ui::Answer::Yes)
        printTransferred(names);
}

// The page is three blank lines, a heading with the day as MM-dd-yy and the time as HH:mm, one
// blank line, then one stored name per line.
QStringList dietfix::transferredPage(const QStringList& names, const QDate& day, const QTime& time)
{
    QStringList lines{QString(), QString(), QString(),
                      QStringLiteral("Item(s) Added To reze.dat ") + day.toString(QStringLiteral("MM-dd-yy")) +
                          QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm")),
                      QString()};
    return lines + names;
}

void dietfix::printTransferred(const QStringList& names)
{
    // Day and time are read once, so the heading and the time passed to printPage are the same.
    const QDate day = clock_.today();
    const QTime time = clock_.timeOfDay();
    const print::Page page{QStringLiteral("Brevalon imported foods"), QStringLiteral("Tahoma"), 12, true,
                           transferredPage(names, day, time)};
    print::Outcome printed;
    {
        ui::BusyPointer busy;
        printed = print::printPage(page, QPrinterInfo::defaultPrinter(), QDateTime(day, time));
    }
    // With no printer the page is saved as a PDF file, and the message gives its path in native
    // form. For other failures, where holds the text that is shown.
    if (printed.kind == print::Outcome::Kind::PdfFile) {
        dialogs_.message({.text = QStringLiteral("There is no printer. The list of transferred items is saved as\r\n") +
                                  QDir::toNativeSeparators(printed.where)});
    } else if (!printed.ok()) {
        dialogs_.message({.text = printed.where, .icon = ui::Icon::Warning});
    }
}

QString dietfix::whatsThisText()
{
    return QStringLiteral("This is nutritional data from the U.S. Department of \r\n"
                          "Agriculture foods database.\r\n\r\n"
                          "As you can see, there are a great many foods \r\n"
                          "here, some of which will probably be of no\r\n"
                          "interest to you.\r\n\r\n"
                          "It is for this reason that the whole list has\r\n"
                          "not been incorporated into Brevalon, but rather\r\n"
                          "is made available for your selective use.\r\n\r\n"
                          "Many of the foods have long and cumbersome\r\n"
                          "descriptions.  These may be edited for each food\r\n"
                          "once it has been imported to your Brevalon file.\r\n\r\n");
}

void dietfix::whatsthiscmd_click() { dialogs_.message({.text = whatsThisText(), .title = QString()}); }

// Both search terms are emptied before the window finishes; the text in the two boxes is left as
// it is.
void dietfix::quitcmd_click()
{
    incrterm_.clear();
    strterm_.clear();
    finish();
}
