/*
 * Lets the user pick a range of days and writes every meal entry of those days to a chosen CSV
 * file. form_load sets the range to the 30 days ending today, taken from the injected clock.
 * Export checks the range, asks for a path, builds the table from the data directory and writes it
 * through exchange::saveCsv. Any meal file that cannot be read stops the export before anything is
 * written. Escape and Enter are routed to the Close and Export buttons.
 */
#include "mealsexport.h"

#include "csvfiles.h"
#include "dietmod.h"
#include "pictures.h"

#include "store/mealcsv.h"

#include "ui/busypointer.h"
#include "ui/clock.h"
#include "ui/dialogs.h"

#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds one date box with a calendar popup that shows dates as month/day/year. The given name
// becomes its object name, and the given text its accessible name.
QDateEdit* dateBox(QWidget* parent, const char* name, const QString& accessibleName)
{
    auto* box = new QDateEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    box->setAccessibleName(accessibleName);
    return box;
}

} // namespace

MealsExport::MealsExport(dietmod& state, ui::Dialogs& dialogs, const ui::Clock& clock, QWidget* mainWindow)
    : ChildWindow(mainWindow)
    , dm_(state)
    , dialogs_(dialogs)
    , clock_(clock)
{
    setObjectName(QStringLiteral("MealsExport"));
    setWindowTitle(QStringLiteral("Export Meals"));
    setWindowIcon(QIcon(programIcon()));
    buildControls();
}

MealsExport::~MealsExport() = default;

void MealsExport::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Export every meal entry of these days, one row each:"), this));

    auto* days = new QFormLayout;
    fromdate = dateBox(this, "fromdate", QStringLiteral("From"));
    todate = dateBox(this, "todate", QStringLiteral("To"));
    days->addRow(QStringLiteral("&From:"), fromdate);
    days->addRow(QStringLiteral("&To:"), todate);
    layout->addLayout(days);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    exportcmd = new QPushButton(QStringLiteral("&Export..."), this);
    exportcmd->setObjectName(QStringLiteral("exportcmd"));
    exportcmd->setAccessibleName(QStringLiteral("Export"));
    exportcmd->setAccessibleDescription(QStringLiteral("Choose a file and write the meals of these days to it"));
    exportcmd->setDefault(true);
    connect(exportcmd, &QPushButton::clicked, this, [this] { exportcmd_click(); });
    buttons->addWidget(exportcmd);
    closecmd = new QPushButton(QStringLiteral("Close"), this);
    closecmd->setObjectName(QStringLiteral("closecmd"));
    closecmd->setAccessibleName(QStringLiteral("Close"));
    closecmd->setAccessibleDescription(QStringLiteral("Close without exporting"));
    connect(closecmd, &QPushButton::clicked, this, [this] { closecmd_click(); });
    buttons->addWidget(closecmd);
    layout->addLayout(buttons);
}

void MealsExport::form_load()
{
    const QDate today = clock_.today();
    // Going back 29 days and counting today gives 30 days; with today on the 30th of a month, the
    // range starts on the 1st.
    fromdate->setDate(today.addDays(-29));
    todate->setDate(today);
    open();
    fromdate->setFocus();
}

void MealsExport::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        closecmd->click();
        return;
    }
    // Enter in a date box exports, as the window's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        exportcmd->click();
        return;
    }
    ChildWindow::keyPressEvent(event);
}

void MealsExport::exportcmd_click()
{
    const QDate from = fromdate->date();
    const QDate to = todate->date();
    // Equal days are accepted, so setting From equal to To exports a single day.
    if (from > to) {
        dialogs_.message({.text = QStringLiteral("The first day (From) lies after the last day (To).")});
        return;
    }
    // The suggested file name holds both days in ISO year-month-day form, so exports of different
    // ranges get different names.
    const QString path = exchange::chooseCsvToSave(
        dialogs_, QStringLiteral("Export Meals"),
        QStringLiteral("meals %1 to %2.csv").arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate)));
    if (path.isEmpty())
        return;
    // The lambda limits the busy pointer to reading the meals, so it ends before any message box.
    const store::MealsCsv meals = [&] {
        const ui::BusyPointer busy;
        return store::mealsCsv(dm_.directory, from, to);
    }();
    // A table without the meals of a file it could not read would pass for
    // a whole one.
    if (!meals.unread.empty()) {
        QString text = QStringLiteral("These meal files could not be read:");
        // Each unread file adds its reason on a line of its own.
        for (const store::UnreadMeal& meal : meals.unread)
            text += QStringLiteral("\r\n") + meal.reason;
        dialogs_.message({.text = text + QStringLiteral("\r\n\r\nNothing was exported."), .icon = ui::Icon::Warning});
        return;
    }
    // saveCsv reports its own failure, so only success is reported here.
    if (!exchange::saveCsv(dialogs_, path, meals.text))
        return;
    // The window is finished first. The message then gives the number of entries counted by
    // mealsCsv and the path in native form.
    finish();
    dialogs_.message(
        {.text =
             QStringLiteral("%1 meal entries exported to %2.").arg(meals.entries).arg(QDir::toNativeSeparators(path))});
}

void MealsExport::closecmd_click() { finish(); }
