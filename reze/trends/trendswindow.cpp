/*
 * Builds and runs the trends window. buildControls creates and wires the widgets once. form_load
 * loads the goals, sets the range without firing its signal, draws and opens the window. Every
 * range change goes through makechart, which reads the days from the data directory, swaps in a
 * new chart, refreshes the summary and the table, and connects the new chart's hover and
 * double-click signals. Those signals and the table's activation all reach barHovered or dayChosen
 * with a row index into the model's days. Export and print share drawChart, which renders the
 * chart's scene into any painter.
 */
#include "trendswindow.h"

#include "dietmod.h"
#include "pictures.h"
#include "trendchart.h"
#include "trendsmodel.h"

#include "print/printservice.h"
#include "store/trends.h"

#include "ui/dialogs.h"

#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSaveFile>
#include <QScatterSeries>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

QString longDate(const QDate& date)
{
    // A fixed locale keeps day and month names in English whatever the system locale, as
    // dayDescription does.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("ddd d MMM yyyy"));
}

} // namespace

TrendsWindow::TrendsWindow(dietmod& state, ui::Dialogs& dialogs, QDate lastDay, std::function<void(QDate)> showDay,
                           QWidget* mainWindow)
    : ChildWindow(mainWindow)
    , dm_(state)
    , dialogs_(dialogs)
    , lastDay_(lastDay)
    , showDay_(std::move(showDay))
{
    setObjectName(QStringLiteral("TrendsWindow"));
    setWindowTitle(QStringLiteral("Brevalon Trends"));
    setWindowIcon(QIcon(programIcon()));
    resize(980, 620);
    setMinimumSize(720, 480);
    // The constructor loads no data: form_load must run before the window shows anything.
    buildControls();
}

TrendsWindow::~TrendsWindow() = default;

void TrendsWindow::buildControls()
{
    auto* rangeCaption = new QLabel(QStringLiteral("&Days:"), this);
    rangebox = new QComboBox(this);
    rangebox->setObjectName(QStringLiteral("rangebox"));
    // Each item carries its day count as data. makechart reads it with currentData and form_load
    // finds it with findData, so the item text can change without breaking either.
    for (int days : kRanges)
        rangebox->addItem(QStringLiteral("%1 days").arg(days), days);
    rangebox->setAccessibleName(QStringLiteral("Days"));
    rangebox->setAccessibleDescription(QStringLiteral("How many days, ending on the day chosen on the calendar"));
    // The buddy makes the "&D" shortcut of the caption move focus to the range box.
    rangeCaption->setBuddy(rangebox);
    rangelbl = new QLabel(this);
    rangelbl->setObjectName(QStringLiteral("rangelbl"));

    chartview = new QChartView(this);
    chartview->setObjectName(QStringLiteral("chartview"));
    chartview->setRenderHint(QPainter::Antialiasing);
    chartview->setAccessibleName(QStringLiteral("Chart"));
    chartview->setAccessibleDescription(
        QStringLiteral("Calories of each day as stacked bars, and the day's fat share; the table beside it holds the "
                       "same figures"));
    // The chart takes no focus: keyboard users reach the same figures through the table.
    chartview->setFocusPolicy(Qt::NoFocus);

    days_ = new TrendsModel(this);
    daystable = new QTableView(this);
    daystable->setObjectName(QStringLiteral("daystable"));
    daystable->setModel(days_);
    daystable->setAccessibleName(QStringLiteral("Days"));
    daystable->setAccessibleDescription(QStringLiteral("One row per day; Enter shows the day on the calendar"));
    daystable->setSelectionBehavior(QAbstractItemView::SelectRows);
    daystable->setSelectionMode(QAbstractItemView::SingleSelection);
    daystable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    daystable->setTabKeyNavigation(false);
    daystable->verticalHeader()->hide();
    daystable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed rows of one text line plus 6 pixels spare the view sizing each row, which matters with
    // 365 rows.
    daystable->verticalHeader()->setDefaultSectionSize(daystable->fontMetrics().height() + 6);
    // No horizontal bar, because fitColumns makes the table exactly as wide as its columns. The
    // vertical bar is always shown because fitColumns counts its width.
    daystable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    daystable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    summarylbl = new QLabel(this);
    summarylbl->setObjectName(QStringLiteral("summarylbl"));
    summarylbl->setWordWrap(true);
    summarylbl->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Tab focus lets keyboard users reach the summary to select it or have it read.
    summarylbl->setFocusPolicy(Qt::TabFocus);
    summarylbl->setAccessibleName(QStringLiteral("Averages and goals"));

    auto* exportcmd = new QPushButton(QStringLiteral("&Export..."), this);
    exportcmd->setObjectName(QStringLiteral("exportcmd"));
    exportcmd->setAccessibleName(QStringLiteral("Export"));
    exportcmd->setToolTip(QStringLiteral("Save the chart as a PNG picture or a PDF file"));
    auto* printcmd = new QPushButton(QStringLiteral("&Print"), this);
    printcmd->setObjectName(QStringLiteral("printcmd"));
    printcmd->setAccessibleName(QStringLiteral("Print"));
    printcmd->setToolTip(QStringLiteral("Print the chart with the averages"));
    quitcmd = new QPushButton(QStringLiteral("Close"), this);
    quitcmd->setObjectName(QStringLiteral("quitcmd"));
    quitcmd->setAccessibleName(QStringLiteral("Close"));
    quitcmd->setToolTip(QStringLiteral("Leave the trends window"));
    for (QWidget* w :
         {static_cast<QWidget*>(exportcmd), static_cast<QWidget*>(printcmd), static_cast<QWidget*>(quitcmd)})
        w->setAccessibleDescription(w->toolTip());

    auto* top = new QHBoxLayout;
    top->addWidget(rangeCaption);
    top->addWidget(rangebox);
    top->addSpacing(16);
    top->addWidget(rangelbl, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(chartview, 1);
    middle->addWidget(daystable);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(exportcmd);
    buttons->addWidget(printcmd);
    buttons->addWidget(quitcmd);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(middle, 1);
    all->addWidget(summarylbl);
    all->addLayout(buttons);
    // The chart is left out of the tab order, matching its NoFocus policy.
    setTabOrder(rangebox, daystable);
    setTabOrder(daystable, summarylbl);
    setTabOrder(summarylbl, exportcmd);
    setTabOrder(exportcmd, printcmd);
    setTabOrder(printcmd, quitcmd);

    connect(rangebox, &QComboBox::currentIndexChanged, this, &TrendsWindow::rangebox_click);
    connect(daystable, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { dayChosen(index.row()); });
    connect(exportcmd, &QPushButton::clicked, this, &TrendsWindow::exportcmd_click);
    connect(printcmd, &QPushButton::clicked, this, &TrendsWindow::printcmd_click);
    connect(quitcmd, &QPushButton::clicked, this, &TrendsWindow::quitcmd_click);
}

void TrendsWindow::form_load(int days)
{
    // A failed goal load only warns: the chart is still drawn with goals_ as it then stands.
    if (const store::Status read = store::loadGoals(dm_.directory, goals_); !read.ok())
        dialogs_.message({.text = read.message(), .icon = ui::Icon::Warning});
    // Blocking the box's signals keeps setCurrentIndex from calling rangebox_click, so makechart
    // runs once, two lines below, instead of twice.
    const QSignalBlocker quiet(rangebox);
    // findData gives -1 for a count not in kRanges, and max turns that into index 0, so
    // form_load(14) shows 7 days.
    rangebox->setCurrentIndex(std::max(0, rangebox->findData(days)));
    makechart();
    open();
    rangebox->setFocus();
}

void TrendsWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape clicks Close, so it ends the window the same way the button does.
    if (event->key() == Qt::Key_Escape) {
        quitcmd->click();
        return;
    }
    ChildWindow::keyPressEvent(event);
}

void TrendsWindow::rangebox_click() { makechart(); }

void TrendsWindow::makechart()
{
    const int count = rangebox->currentData().toInt();
    // The range includes lastDay_: with 7 days ending on 10 March, from is 4 March.
    const QDate from = lastDay_.addDays(1 - count);
    store::Trends trends = store::buildTrends(dm_.directory, from, lastDay_);
    rangelbl->setText(QStringLiteral("%1 to %2").arg(longDate(from), longDate(lastDay_)));

    // Dark theme when the window background's lightness is below 128 of 255.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    const TrendChart made = buildTrendChart(trends.days, goals_, dark);
    // A bar index is the day's position in trends.days. That is the model's row order after
    // setDays, so it can go to barHovered and dayChosen as a row.
    for (int i = 0; i < made.bars.size(); ++i) {
        connect(made.bars[i], &QBarSet::hovered, this, &TrendsWindow::barHovered);
        connect(made.bars[i], &QBarSet::doubleClicked, this, &TrendsWindow::dayChosen);
    }
    connect(made.fatShare, &QScatterSeries::hovered, this,
            [this](const QPointF& point, bool over) { barHovered(over, qRound(point.x())); });
    connect(made.fatShare, &QScatterSeries::doubleClicked, this,
            [this](const QPointF& point) { dayChosen(qRound(point.x())); });
    // QChartView releases the previous chart without deleting it when given a new one, so the old
    // chart is deleted here, after the swap, so the view never holds a deleted chart.
    QChart* old = chartview->chart();
    chartview->setChart(made.chart);
    delete old;

    // buildTrendChart and summarize must read trends.days before it is moved into the model below.
    // trimmed drops blank lines at either end, and printcmd_click splits the text back on '\n'.
    const QStringList summary = store::summaryLines(store::summarize(trends.days, goals_), goals_);
    summarylbl->setText(summary.join(QLatin1Char('\n')).trimmed());
    summarylbl->setAccessibleDescription(summarylbl->text());
    // After this move trends.days is empty, and it is not read again.
    days_->setDays(std::move(trends.days));
    // fitColumns must follow setDays, since it measures the new rows' texts.
    fitColumns();
    daystable->scrollToBottom();
    // Days that could not be read are reported after the window is filled, so the warning shows
    // over the days that could.
    if (!trends.unread.empty())
        dialogs_.message({.text = store::unreadMessage(trends.unread), .icon = ui::Icon::Warning});
}

// Each column as wide as its longest text, the table as wide as its columns
// and the chart takes the rest. The longest text is found by its length (the
// figures are digits of one width), which a year of rows measures in a
// fraction of the time the view's own sizing takes.
void TrendsWindow::fitColumns()
{
    const QFontMetrics metrics(daystable->font());
    // Padding is twice the style's focus frame margin plus 8 pixels, added to each column.
    const int padding = 2 * daystable->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, daystable) + 8;
    // The width starts with both frame edges and the always-shown vertical scroll bar.
    int tableWidth = daystable->frameWidth() * 2 + daystable->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < days_->columnCount(); ++column) {
        QString longest;
        for (int row = 0; row < days_->rowCount(); ++row) {
            const QString text = days_->index(row, column).data().toString();
            if (text.size() > longest.size())
                longest = text;
        }
        // The header's size hint is a floor, so a short column still fits its title, such as
        // "Protein g".
        const int width = std::max(metrics.horizontalAdvance(longest) + padding,
                                   daystable->horizontalHeader()->sectionSizeHint(column));
        daystable->setColumnWidth(column, width);
        tableWidth += width;
    }
    // A fixed width leaves all the spare room in the middle row to the chart, which has the
    // stretch.
    daystable->setFixedWidth(tableWidth);
}

void TrendsWindow::barHovered(bool over, int row)
{
    // Leaving a bar or point arrives with over false. Rows outside the model also just hide the
    // tip.
    if (!over || row < 0 || row >= days_->rowCount()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(QCursor::pos(), dayDescription(days_->days()[static_cast<std::size_t>(row)]), chartview);
}

void TrendsWindow::dayChosen(int row)
{
    // Rows outside the model are ignored. showDay_ may be empty, and calling an empty
    // std::function throws, hence the check.
    if (row < 0 || row >= days_->rowCount())
        return;
    if (showDay_)
        showDay_(days_->days()[static_cast<std::size_t>(row)].date);
}

void TrendsWindow::drawChart(QPainter& painter, const QRectF& target)
{
    QGraphicsScene* scene = chartview->scene();
    // Only the chart's own rectangle of the scene is drawn, scaled into target with its aspect
    // ratio kept. It is drawn from the scene's items rather than copied from the screen.
    scene->render(&painter, target, chartview->chart()->geometry(), Qt::KeepAspectRatio);
}

// Written beside the file and renamed over it, so that a failure never
// leaves half a picture or spoils an earlier one. Gives why it failed.
QString TrendsWindow::writeChartPng(const QString& path)
{
    // The PNG is grabbed from the view as shown, so its pixel size is the view's current size.
    const QImage image = chartview->grab().toImage();
    QSaveFile file(path);
    // The first failing step's error is returned. An empty string means the file was written.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        return file.errorString();
    return {};
}

QString TrendsWindow::writeChartPdf(const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    {
        QPdfWriter pdf(&file);
        pdf.setTitle(QStringLiteral("Brevalon trends"));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        QPainter painter;
        if (!painter.begin(&pdf))
            return QStringLiteral("the PDF file could not be started");
        // The target fills the page inside the 15 mm margins, in the writer's device units.
        drawChart(painter, QRectF(QPointF(0, 0), QSizeF(pdf.width(), pdf.height())));
        painter.end();
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

void TrendsWindow::exportcmd_click()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested =
        QDir(folder).filePath(QStringLiteral("Brevalon trends %1.png").arg(lastDay_.toString(Qt::ISODate)));
    QString path = dialogs_.chooseFile({.title = QStringLiteral("Export Chart"),
                                        .access = ui::FileAccess::Save,
                                        .suggested = suggested,
                                        .filter = QStringLiteral("PNG picture (*.png);;PDF document (*.pdf)")});
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // A name with no ending gets ".png", and since suffix stays empty the PNG branch below is
    // taken: "trends" becomes "trends.png". The suffix is lowercased, so "Chart.PDF" is written as
    // PDF.
    if (suffix.isEmpty())
        path += QStringLiteral(".png");
    else if (suffix != QLatin1String("png") && suffix != QLatin1String("pdf")) {
        dialogs_.message({.text = QStringLiteral("The chart can be saved as a PNG picture or a PDF file: give the file "
                                                 "name the ending .png or .pdf.")});
        return;
    }
    const QString error = suffix == QLatin1String("pdf") ? writeChartPdf(path) : writeChartPng(path);
    if (!error.isEmpty())
        dialogs_.message({.text = QStringLiteral("Cannot write %1: %2.").arg(path, error), .icon = ui::Icon::Warning});
}

void TrendsWindow::printcmd_click()
{
    // The page text is a heading, the range, a blank line, the summary one line per entry, and a
    // closing blank line.
    print::Page page{QStringLiteral("Brevalon trends"), QStringLiteral("Arial"), 11, false,
                     QStringList{QStringLiteral("BREVALON TRENDS"), rangelbl->text(), QString()} +
                         summarylbl->text().split(QLatin1Char('\n')) + QStringList{QString()}};
    page.picture = [this](QPainter& painter, const QRectF& target) { drawChart(painter, target); };
    const QSizeF size = chartview->chart()->size();
    // The picture's height-to-width ratio, taken from the chart's current size. A chart of zero
    // width gets 0.6.
    page.pictureAspect = size.width() > 0 ? size.height() / size.width() : 0.6;
    const print::Outcome printed = print::printPage(page);
    // A PDF written for want of a printer is reported with its location. Other outcomes that are
    // not ok are reported as a failure.
    if (printed.kind == print::Outcome::Kind::PdfFile) {
        dialogs_.message(
            {QStringLiteral("There is no printer, so the chart was saved as a PDF file:\r\n%1").arg(printed.where)});
    } else if (!printed.ok()) {
        dialogs_.message({QStringLiteral("The chart could not be printed.\r\n%1").arg(printed.where)});
    }
}
