/*
 * Shows a parsed food table in a modal window before anything is imported, and appends its foods
 * only when every row can be stored. The FoodCsvModel reads the import held in table_. A
 * sort-filter proxy over it narrows the view to rows with problems while the check box is ticked.
 * refusal() builds the text that both disables Import and explains why. A successful import sets
 * dm_.importopen and finishes the window, and only then reports the count.
 */
#include "foodimportpreview.h"

#include "dietmod.h"
#include "foodcsvmodel.h"
#include "pictures.h"

#include "ui/busypointer.h"
#include "ui/dialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Line numbers named in the summary before the rest are only counted.
constexpr int kNamedLines = 5;

} // namespace

// The table is moved into a member so that the model built in buildControls can keep a reference
// to table_.import for as long as the window lives.
FoodImportPreview::FoodImportPreview(dietmod& state, ui::Dialogs& dialogs, exchange::FoodTable table,
                                     QWidget* mainWindow)
    : ChildWindow(mainWindow)
    , dm_(state)
    , dialogs_(dialogs)
    , table_(std::move(table))
{
    setObjectName(QStringLiteral("FoodImportPreview"));
    setWindowTitle(QStringLiteral("Import Foods from CSV"));
    setWindowIcon(QIcon(programIcon()));
    resize(1000, 560);
    buildControls();
}

FoodImportPreview::~FoodImportPreview() = default;

QString FoodImportPreview::refusal(const store::FoodCsvImport& import)
{
    const int bad = import.badRows();
    if (bad == 0)
        return {};
    QStringList lines;
    for (const store::FoodCsvRow& row : import.rows) {
        if (lines.size() == kNamedLines)
            break;
        if (!row.problems.isEmpty())
            lines << QString::number(row.line);
    }
    QString named;
    if (bad == 1)
        named = QStringLiteral("line ") + lines.front();
    else if (bad <= kNamedLines)
        named = QStringLiteral("lines ") + lines.mid(0, lines.size() - 1).join(QStringLiteral(", ")) +
                QStringLiteral(" and ") + lines.back();
    else
        named = QStringLiteral("lines ") + lines.join(QStringLiteral(", ")) +
                QStringLiteral(" and %1 more").arg(bad - kNamedLines);
    return QStringLiteral("%1 of %2 rows %3 problems (%4). Nothing can be imported until the file is corrected.")
        .arg(bad)
        .arg(import.rows.size())
        .arg(bad == 1 ? QStringLiteral("has") : QStringLiteral("have"), named);
}

void FoodImportPreview::buildControls()
{
    auto* layout = new QVBoxLayout(this);

    filelbl = new QLabel(
        QStringLiteral("The foods of %1 as they would be stored:").arg(QFileInfo(table_.path).fileName()), this);
    filelbl->setObjectName(QStringLiteral("filelbl"));
    layout->addWidget(filelbl);

    model_ = new FoodCsvModel(table_.import, this);
    shown_ = new QSortFilterProxyModel(this);
    shown_->setSourceModel(model_);
    // The filter matches against the Problem column's display text, the joined problems, which is
    // empty for a good row.
    shown_->setFilterKeyColumn(FoodCsvModel::Problem);
    rowsview = new QTableView(this);
    rowsview->setObjectName(QStringLiteral("rowsview"));
    rowsview->setModel(shown_);
    rowsview->setAccessibleName(QStringLiteral("Foods to import"));
    rowsview->setAccessibleDescription(QStringLiteral("Each row of the file as it would be stored, with its problem"));
    rowsview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rowsview->setSelectionBehavior(QAbstractItemView::SelectRows);
    rowsview->setWordWrap(false);
    rowsview->verticalHeader()->hide();
    // Fixed row heights: the view never measures 100,000 rows.
    rowsview->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    rowsview->verticalHeader()->setDefaultSectionSize(rowsview->fontMetrics().height() + 6);
    rowsview->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    rowsview->horizontalHeader()->setStretchLastSection(true);
    // Column widths are counted in digit widths plus 12 pixels. With a digit 7 pixels wide, Name
    // (26 digits) gets 26 × 7 + 12 = 194 pixels.
    const int digit = rowsview->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Room for the problems, the column a person reads first when Import is off.
    const int widths[] = {6, 26, 18, 6, 6, 6, 6};
    // Only the seven columns before Problem are sized here. Problem takes the remaining width as
    // the stretched last section.
    for (int column = 0; column < FoodCsvModel::Problem; ++column)
        rowsview->setColumnWidth(column, widths[column] * digit + 12);
    layout->addWidget(rowsview, 1);

    problemsonlychk = new QCheckBox(QStringLiteral("Show only rows with problems"), this);
    problemsonlychk->setObjectName(QStringLiteral("problemsonlychk"));
    problemsonlychk->setAccessibleName(problemsonlychk->text());
    // With no bad rows the filter would hide every row, so the box stays disabled.
    problemsonlychk->setEnabled(table_.import.badRows() > 0);
    connect(problemsonlychk, &QCheckBox::toggled, this, [this](bool only) { problemsonlychk_toggled(only); });
    layout->addWidget(problemsonlychk);

    auto* buttons = new QHBoxLayout;
    // The refusal is computed once. When it is empty, Import is enabled and labelled with the row
    // count. Otherwise the button gives the number of bad rows and the summary names their lines.
    const QString refused = refusal(table_.import);
    const int count = static_cast<int>(table_.import.rows.size());
    summarylbl = new QLabel(
        refused.isEmpty() ? QStringLiteral("%1 foods will be added to the food database.").arg(count) : refused, this);
    summarylbl->setObjectName(QStringLiteral("summarylbl"));
    summarylbl->setWordWrap(true);
    buttons->addWidget(summarylbl, 1);

    const int bad = table_.import.badRows();
    importcmd = new QPushButton(refused.isEmpty() ? QStringLiteral("&Import %1 Foods").arg(count)
                                : bad == 1        ? QStringLiteral("Import (1 row has a problem)")
                                                  : QStringLiteral("Import (%1 rows have problems)").arg(bad),
                                this);
    importcmd->setObjectName(QStringLiteral("importcmd"));
    importcmd->setAccessibleName(QStringLiteral("Import"));
    // The summary is repeated as the button's description and tooltip, so a disabled Import still
    // says why.
    importcmd->setAccessibleDescription(summarylbl->text());
    importcmd->setToolTip(summarylbl->text());
    importcmd->setEnabled(refused.isEmpty());
    connect(importcmd, &QPushButton::clicked, this, [this] { importcmd_click(); });
    buttons->addWidget(importcmd);

    closecmd = new QPushButton(QStringLiteral("Close"), this);
    closecmd->setObjectName(QStringLiteral("closecmd"));
    closecmd->setAccessibleName(QStringLiteral("Close"));
    closecmd->setAccessibleDescription(QStringLiteral("Close without importing anything"));
    connect(closecmd, &QPushButton::clicked, this, [this] { closecmd_click(); });
    buttons->addWidget(closecmd);
    layout->addLayout(buttons);
}

void FoodImportPreview::form_load()
{
    // open() shows the window. Focus then goes to Import when it can be used, and to Close
    // otherwise.
    open();
    (importcmd->isEnabled() ? importcmd : closecmd)->setFocus();
}

void FoodImportPreview::keyPressEvent(QKeyEvent* event)
{
    // Escape clicks the Close button, so it takes the same path as a click on Close.
    if (event->key() == Qt::Key_Escape) {
        closecmd->click();
        return;
    }
    ChildWindow::keyPressEvent(event);
}

void FoodImportPreview::problemsonlychk_toggled(bool only)
{
    // The pattern "." matches any non-empty problem text, so only rows with problems remain. An
    // empty pattern shows every row again.
    shown_->setFilterRegularExpression(only ? QStringLiteral(".") : QString());
}

void FoodImportPreview::importcmd_click()
{
    // The import is checked again here, in addition to the disabled button.
    if (!table_.import.ok())
        return;
    const std::vector<store::FoodRecord> foods = table_.import.foods();
    // The lambda limits the busy pointer and the change-log group to the append alone, so both end
    // before any message box. All foods go in through one appendFoods call, recorded as one group
    // named after the import.
    const store::Status appended = [&] {
        const ui::BusyPointer busy;
        const store::ChangeLog::Group step(dm_.changes, QStringLiteral("Import Foods from CSV"));
        return dm_.foods.appendFoods(foods);
    }();
    // On failure the window stays open with its table, so the user can still read it and close it.
    if (!appended.ok()) {
        dialogs_.message(
            {.text = appended.message() + QStringLiteral("\r\n\r\nNothing was imported."), .icon = ui::Icon::Warning});
        return;
    }
    // The main window lists the foods again when it is active again.
    dm_.importopen = 1;
    // The window is finished before the count is shown.
    finish();
    dialogs_.message({.text = QStringLiteral("%1 foods imported.").arg(foods.size())});
}

void FoodImportPreview::closecmd_click() { finish(); }
