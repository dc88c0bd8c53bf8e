// The main window's part of the trends and goals: the two commands (View
// menu), the status line with the chosen day at a glance, and the days with entries in
// bold on the calendar.
#include "reze.h"

#include "dietmod.h"
#include "goalsdialog.h"
#include "trendswindow.h"

#include "store/goals.h"
#include "store/trends.h"

#include "ui/monthcalendar.h"

#include <QLabel>
#include <QStatusBar>
#include <QTextCharFormat>

void Reze::buildDayStatus()
{
    // Under the window's drawn area: every control keeps its place, and the
    // window grows by the status line's height.
    statusline = new QStatusBar(this);
    statusline->setObjectName(QStringLiteral("statusline"));
    statusline->setSizeGripEnabled(false);
    daylbl = new QLabel(statusline);
    daylbl->setObjectName(QStringLiteral("daylbl"));
    daylbl->setAccessibleName(QStringLiteral("The day at a glance"));
    statusline->addWidget(daylbl, 1);
    const int height = statusline->sizeHint().height();
    statusline->setGeometry(0, this->height(), width(), height);
    setFixedSize(width(), this->height() + height);

    connect(MonthView1, &QCalendarWidget::currentPageChanged, this, &Reze::markDaysWithEntries);
}

void Reze::trendscmd_click()
{
    trends_.reset();
    trends_ = std::make_unique<TrendsWindow>(
        dm_, dialogs_, mealDate(), [this](QDate day) { MonthView1->clickDate(day); }, this);
    trends_->form_load();
}

void Reze::goalscmd_click()
{
    goals_.reset();
    goals_ = std::make_unique<GoalsDialog>(
        dm_, dialogs_, [this] { showDayStatus(); }, this);
    goals_->form_load();
}

void Reze::showDayStatus()
{
    const QDate day = mealDate();
    const store::Trends figures = store::buildTrends(dm_.directory, day, day);
    store::Goals goals;
    // A goals file with a bad value still gives the goals it holds; the Goals
    // dialog and the trends window say what is wrong with it.
    (void)store::loadGoals(dm_.directory, goals);
    const store::DayFigures& shown = figures.days.front();
    daylbl->setText(store::dayAtAGlance(shown.sums, goals));
    daylbl->setAccessibleDescription(daylbl->text());
    markDaysWithEntries();
}

void Reze::markDaysWithEntries()
{
    const QDate first(MonthView1->yearShown(), MonthView1->monthShown(), 1);
    // The calendar shows up to six weeks around the month.
    const store::Trends shown = store::buildTrends(dm_.directory, first.addDays(-7), first.addDays(42));
    MonthView1->setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (const store::DayFigures& day : shown.days) {
        if (day.entries > 0)
            MonthView1->setDateTextFormat(day.date, bold);
    }
}
