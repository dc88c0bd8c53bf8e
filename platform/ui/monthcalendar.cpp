#include "ui/monthcalendar.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QTimer>

#include <utility>

namespace ui {

MonthCalendar::MonthCalendar(QWidget* parent) : QCalendarWidget(parent)
{
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    setGridVisible(false);
    // A mouse click both selects the date and reports the click; the
    // selection it makes must not count a second time.
    if (auto* days = findChild<QAbstractItemView*>())
        days->viewport()->installEventFilter(this);
    // Screen readers name the parts the user acts on; Qt leaves them unnamed.
    setAccessibleName(QStringLiteral("Calendar"));
    for (const auto& [part, name] :
         {std::pair{"qt_calendar_prevmonth", "Previous month"}, std::pair{"qt_calendar_nextmonth", "Next month"},
          std::pair{"qt_calendar_calendarview", "Days"}, std::pair{"qt_calendar_yearedit", "Year"}})
        if (auto* widget = findChild<QWidget*>(QLatin1String(part)))
            widget->setAccessibleName(QString::fromLatin1(name));
    connect(this, &QCalendarWidget::clicked, this, &MonthCalendar::dateClicked);
    connect(this, &QCalendarWidget::selectionChanged, this, &MonthCalendar::userSelected);
}

void MonthCalendar::setValue(QDate date)
{
    settingDate_ = true;
    setSelectedDate(date);
    settingDate_ = false;
}

void MonthCalendar::clickDate(QDate date)
{
    // A click can only land on a date the calendar shows.
    if (!date.isValid() || date < minimumDate() || date > maximumDate())
        return;
    setValue(date);
    emit dateClicked(date);
}

// Moving to another date with the keyboard counts as picking it, so that the
// meal on show always belongs to the date the calendar shows.
void MonthCalendar::userSelected()
{
    if (!settingDate_ && !mouseDown_)
        emit dateClicked(selectedDate());
}

bool MonthCalendar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        mouseDown_ = true;
    else if (event->type() == QEvent::MouseButtonRelease)
        // The days change their selection while they handle the release.
        QTimer::singleShot(0, this, [this] { mouseDown_ = false; });
    return QCalendarWidget::eventFilter(watched, event);
}

} // namespace ui
