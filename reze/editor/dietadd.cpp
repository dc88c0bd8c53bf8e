/*
 * The food entry editor is a fixed-size window that builds its controls once, then on each
 * form_load either blanks its six boxes for a new food or fills them from record dm_.curfood. The
 * multiply and divide tools scale the four nutrient boxes after a Yes/No confirmation. Save checks
 * the boxes in turn, then appends a new record or rewrites the current one in dm_.foods, depending
 * on the newfood and editfood flags. Every question and refusal goes through the ui::Dialogs given
 * at construction, and closing goes through finish(), which enables the main window again.
 */
#include "dietadd.h"

#include "dietmod.h"
#include "pictures.h"
#include "placement.h"
#include "titlelabels.h"

#include "store/fields.h"
#include "store/foodtexts.h"
#include "store/numtext.h"

#include "ui/button3d.h"
#include "ui/controlwidget.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "ui/hyperlink.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace {

// A box and the label at its left, which also names the box for screen readers.
QLineEdit* labelledBox(QWidget* parent, const char* labelName, const QString& caption, const QRect& labelAt,
                       const char* boxName, const QRect& boxAt, int maxLength = 0)
{
    // A maxLength of 0 leaves the box with QLineEdit's own limit. The accessible name set below is
    // also the box name that the refusal messages show, such as "Fat (g)".
    auto* label = rightAligned(place(new QLabel(caption, parent), labelName, labelAt));
    auto* box = place(new QLineEdit(parent), boxName, boxAt);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    label->setBuddy(box);
    box->setAccessibleName(caption.trimmed());
    return box;
}

// Why a result of the multiply or divide tool was not put into its box.
QString nutrientTooLarge(const QString& box, double result, int width)
{
    // The width is the box's maxLength, such as 4 for fat, so the message names how many
    // characters the result had to fit in.
    return QStringLiteral("The result for %1, %2, does not fit the %3 characters of its box. No box was changed.")
        .arg(box, store::plainDecimalText(result))
        .arg(width);
}

} // namespace

QUrl dietadd::foodLabelsPage()
{
    return QUrl(
        QStringLiteral("https://www.fda.gov/food/nutrition-facts-label/how-understand-and-use-nutrition-facts-label"));
}

QUrl dietadd::foodAnalysesPage() { return QUrl(QStringLiteral("https://fdc.nal.usda.gov/")); }

dietadd::dietadd(dietmod& state, ui::Dialogs& dialogs, QWidget* mainWindow)
    : ChildWindow(mainWindow)
    , dm_(state)
    , dialogs_(dialogs)
{
    ui::installFontSubstitutes();
    setObjectName(QStringLiteral("dietadd"));
    setWindowTitle(QStringLiteral("Brevalon Food Entry"));
    setWindowIcon(QIcon(programIcon()));
    setFont(namedFont("MS Sans Serif", 8.25));
    // Every control below is placed at a fixed pixel position inside this size.
    setFixedSize(520, 300);
    buildControls();
}

dietadd::~dietadd() = default;

void dietadd::buildControls()
{
    // The six fields in a column, labels at their left; the tab order follows.
    foodtxt = labelledBox(this, "Label1", QStringLiteral("Food "), {8, 56, 88, 21}, "foodtxt", {100, 56, 408, 21}, 65);
    fattxt = labelledBox(this, "Label2", QStringLiteral("Fat (g)"), {8, 86, 88, 21}, "fattxt", {100, 86, 56, 21}, 4);
    carbtxt =
        labelledBox(this, "Label3", QStringLiteral("Carb (g)"), {8, 112, 88, 21}, "carbtxt", {100, 112, 56, 21}, 5);
    protxt =
        labelledBox(this, "Label4", QStringLiteral("Protein (g)"), {8, 138, 88, 21}, "protxt", {100, 138, 56, 21}, 4);
    caltxt = labelledBox(this, "Label5", QStringLiteral("Calories"), {8, 164, 88, 21}, "caltxt", {100, 164, 56, 21}, 5);
    servingtxt = labelledBox(this, "Label6", QStringLiteral("Serving size"), {8, 194, 88, 21}, "servingtxt",
                             {100, 194, 250, 21}, 34);

    // Controls created with mathframe as their parent are placed relative to the group box, not to
    // the window.
    auto* mathframe = place(new QGroupBox(QStringLiteral("Modify nutrients"), this), "mathframe", {180, 84, 240, 98},
                            QStringLiteral("Change nutrients to match a new serving size "));
    multtxt =
        labelledBox(mathframe, "Label7", QStringLiteral("Multiply by: "), {8, 26, 84, 21}, "multtxt", {96, 26, 80, 21});
    auto* gocmd = place(new QPushButton(QStringLiteral("Go"), mathframe), "gocmd", {184, 26, 44, 22});
    divtxt =
        labelledBox(mathframe, "Label8", QStringLiteral("Divide by: "), {8, 60, 84, 21}, "divtxt", {96, 60, 80, 21});
    auto* go2cmd = place(new QPushButton(QStringLiteral("Go"), mathframe), "go2cmd", {184, 60, 44, 22});
    gocmd->setAccessibleName(QStringLiteral("Go multiply"));
    go2cmd->setAccessibleName(QStringLiteral("Go divide"));

    auto* savecmd = place(new ui::Button3D(QStringLiteral("Save"), this), "savecmd", {412, 232, 96, 26});
    auto* quitcmd = place(new ui::Button3D(QStringLiteral("Close"), this), "quitcmd", {412, 264, 96, 26});
    auto* SSCommand2 = place(new ui::Button3D(QStringLiteral("Food Labels"), this), "SSCommand2", {100, 232, 120, 26},
                             QStringLiteral("FDA site for food label help "));
    auto* SSCommand1 = place(new ui::Button3D(QStringLiteral("Food analyses"), this), "SSCommand1", {100, 264, 120, 26},
                             QStringLiteral("USDA FoodData Central: nutrients of any food (WWW)"));

    // The two links are never shown; they only hold the addresses that the Food Labels and Food
    // analyses buttons follow.
    FreeLink2 = place(new ui::Hyperlink(this), "FreeLink2", {230, 238, 160, 14});
    FreeLink2->setAddress(foodLabelsPage());
    FreeLink2->hide();
    FreeLink1 = place(new ui::Hyperlink(this), "FreeLink1", {230, 270, 160, 14});
    FreeLink1->setAddress(foodAnalysesPage());
    FreeLink1->hide();

    Karvo41 = place(new ui::ControlWidget(this), "Karvo41", {56, 12, 89, 25});
    Karvo41->create(CLSID_Karvo4, storedState(storedKarvo41));
    auto* Image1 = place(new QLabel(this), "Image1", {12, 8, 32, 32});
    Image1->setPixmap(programIcon());

    setTabOrder(foodtxt, fattxt);
    setTabOrder(fattxt, carbtxt);
    setTabOrder(carbtxt, protxt);
    setTabOrder(protxt, caltxt);
    setTabOrder(caltxt, servingtxt);
    setTabOrder(servingtxt, multtxt);
    setTabOrder(multtxt, gocmd);
    setTabOrder(gocmd, divtxt);
    setTabOrder(divtxt, go2cmd);
    setTabOrder(go2cmd, savecmd);
    setTabOrder(savecmd, quitcmd);

    // textChanged fires for text set by code as well as for typed text, so filling, blanking and
    // scaling the boxes also set changed_.
    for (QLineEdit* field : {foodtxt, fattxt, carbtxt, protxt, caltxt, servingtxt})
        connect(field, &QLineEdit::textChanged, this, &dietadd::field_change);
    connect(gocmd, &QPushButton::clicked, this, &dietadd::gocmd_click);
    connect(go2cmd, &QPushButton::clicked, this, &dietadd::go2cmd_click);
    connect(savecmd, &QPushButton::clicked, this, &dietadd::savecmd_click);
    connect(quitcmd, &QPushButton::clicked, this, &dietadd::quitcmd_click);
    connect(SSCommand2, &QPushButton::clicked, this, &dietadd::SSCommand2_click);
    connect(SSCommand1, &QPushButton::clicked, this, &dietadd::SSCommand1_click);
}

void dietadd::form_load()
{
    // Any value of newfood other than 1 is treated as an edit of record dm_.curfood.
    if (dm_.newfood == 1)
        blankfields();
    else
        fillfields();
    open();
    foodtxt->setFocus();
    // Cleared after filling, because the setText calls above marked the form as changed; only
    // edits made after the window opens count.
    changed_ = 0;
    colourTitle(Karvo41);
}

void dietadd::blankfields()
{
    for (QLineEdit* field : {foodtxt, fattxt, carbtxt, protxt, caltxt, servingtxt})
        field->clear();
}

void dietadd::fillfields()
{
    // The record as read is kept in original_ and handed to writeFood when an edit is saved.
    original_ = dm_.foods.readFood(dm_.curfood);
    // The boxes cut what does not fit: a stored fat of 10.25 shows 10.2.
    foodtxt->setText(store::fieldValue(original_.name).trimmed());
    fattxt->setText(store::fieldValue(original_.fat).trimmed());
    carbtxt->setText(store::fieldValue(original_.carb).trimmed());
    protxt->setText(store::fieldValue(original_.prot).trimmed());
    caltxt->setText(store::fieldValue(original_.cal).trimmed());
    servingtxt->setText(store::fieldValue(original_.serving).trimmed());
}

void dietadd::field_change() { changed_ = 1; }

bool dietadd::scaleNutrients(double factor)
{
    // There are two passes. Every new value is worked out and checked first, and boxes change only
    // when all four fit, so a refusal leaves the form as it was. For example, fat 12 with factor
    // 1.5 gives 18, which must fit fat's four characters.
    const std::array boxes{fattxt, carbtxt, protxt, caltxt};
    std::array<QString, boxes.size()> results;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const double result = store::numval(boxes[i]->text()) * factor;
        const auto text = store::numberFieldText(result, static_cast<std::size_t>(boxes[i]->maxLength()));
        // A missing text means numberFieldText could not write the number within the box's width.
        if (!text) {
            dialogs_.message({.text = nutrientTooLarge(boxes[i]->accessibleName(), result, boxes[i]->maxLength()),
                              .icon = ui::Icon::Warning});
            return false;
        }
        results[i] = QString::fromLatin1(*text);
    }
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(results[i]);
    return true;
}

void dietadd::gocmd_click()
{
    const QString multiplier = multtxt->text().trimmed();
    // An empty multiplier does nothing and shows no message.
    if (multiplier.isEmpty())
        return;
    // The question shows the trimmed text, while the factor is read from the whole box text.
    useTool(multtxt,
            QStringLiteral("Are you sure you want to multiply all nutrients by ") + multiplier +
                QStringLiteral("?\r\n (If so, be sure your serving size matches!)"),
            store::numval(multtxt->text()));
}

void dietadd::go2cmd_click()
{
    const QString divisor = divtxt->text().trimmed();
    if (divisor.isEmpty())
        return;
    const double value = store::numval(divtxt->text());
    // This is checked before the reciprocal is taken: a divisor of 2 becomes the factor 0.5, and 0
    // would give no usable factor.
    if (value == 0) {
        dialogs_.message({.text = QStringLiteral("Cannot divide by ") + divisor +
                                  QStringLiteral(": enter a number other than 0, such as 2 or 1.5."),
                          .icon = ui::Icon::Warning});
        // The focus goes back to the divisor box so that another number can be typed.
        divtxt->setFocus();
        return;
    }
    useTool(divtxt,
            QStringLiteral("Are you sure you want to divide all nutrients by ") + divisor +
                QStringLiteral("?\n(If so, be sure your serving size matches!)"),
            1 / value);
}

void dietadd::useTool(QLineEdit* tool, const QString& question, double factor)
{
    const ui::Answer answer =
        dialogs_.message({.text = question, .title = QStringLiteral("Confirm"), .buttons = ui::Buttons::YesNo});
    // Nothing is scaled unless the answer is Yes. When scaling is refused, the tool box keeps its
    // number so that it can be corrected.
    if (answer != ui::Answer::Yes || !scaleNutrients(factor))
        return;
    // The user describes the new serving next.
    tool->clear();
    servingtxt->setFocus();
}

void dietadd::savecmd_click()
{
    // The checks run in this order and stop at the first failure, putting the focus on the box at
    // fault.
    if (foodtxt->text().isEmpty()) {
        dialogs_.message({.text = QStringLiteral("Food name required")});
        foodtxt->setFocus();
        return;
    }
    if (servingtxt->text().isEmpty()) {
        dialogs_.message({.text = QStringLiteral("Serving required")});
        servingtxt->setFocus();
        return;
    }
    // A nutrient that is not a number would be stored as typed and count as
    // 0, or as its first digits, in every total.
    for (QLineEdit* box : {fattxt, carbtxt, protxt, caltxt}) {
        const QString refusal = store::nutrientBoxRefusal(box->accessibleName(), box->text());
        if (!refusal.isEmpty()) {
            dialogs_.message({.text = refusal, .icon = ui::Icon::Warning});
            box->setFocus();
            return;
        }
    }
    // The user is asked whether to save a food without nutrients only when all four boxes are
    // blank or hold only spaces.
    const QString nutrients = fattxt->text() + carbtxt->text() + protxt->text() + caltxt->text();
    if (nutrients.trimmed().isEmpty()) {
        const ui::Answer answer =
            dialogs_.message({.text = QStringLiteral("There are no nutrients entered.  Do you really want to save?"),
                              .title = QStringLiteral("Really?"),
                              .buttons = ui::Buttons::YesNo});
        if (answer != ui::Answer::Yes)
            return;
    }

    const store::FoodRecord food = store::makeFoodRecord(foodtxt->text(), fattxt->text(), carbtxt->text(),
                                                         protxt->text(), caltxt->text(), servingtxt->text());
    // When neither newfood nor editfood is 1, nothing is written and the status stays done, so the
    // editor closes as it does after a save.
    store::Status saved = store::Status::done();
    if (dm_.newfood == 1)
        saved = dm_.foods.appendFood(food);
    else if (dm_.editfood == 1)
        saved = dm_.foods.writeFood(dm_.curfood, food, &original_);
    if (!saved.ok()) {
        // Nothing was written: the editor stays open with what was typed.
        dialogs_.message(
            {.text = saved.message() + QStringLiteral("\r\n\r\nThe food was not saved."), .icon = ui::Icon::Warning});
        return;
    }
    closeEditor();
}

void dietadd::quitcmd_click()
{
    // changed_ is 1 after any edit since form_load, set by field_change.
    if (changed_ == 1) {
        const ui::Answer answer = dialogs_.message({.text = QStringLiteral("Quit without saving changes?"),
                                                    .title = QStringLiteral("Confirm"),
                                                    .buttons = ui::Buttons::YesNo});
        if (answer != ui::Answer::Yes)
            return;
    }
    closeEditor();
}

void dietadd::closeEditor()
{
    // changed_ is cleared here as well as in form_load; finish() hides the editor and enables the
    // main window again.
    changed_ = 0;
    finish();
}

void dietadd::follow(ui::Hyperlink* link)
{
    // A false return from follow() means no browser could be started; the message names the
    // address it tried.
    if (!link->follow()) {
        dialogs_.message(
            {.text = QStringLiteral("No web browser could be started to show ") + link->address().toString(),
             .icon = ui::Icon::Warning});
    }
}

// Each button follows its hidden link.
void dietadd::SSCommand2_click() { follow(FreeLink2); }

void dietadd::SSCommand1_click() { follow(FreeLink1); }
