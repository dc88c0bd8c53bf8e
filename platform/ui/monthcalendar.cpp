#include "ui/monthcalendar.h"

namespace ui {

MonthCalendar::MonthCalendar(QWidget* parent) : QCalendarWidget(parent)
{
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    setGridVisible(false);
    connect(this, &QCalendarWidget::clicked, this, &MonthCalendar::dateClicked);
}

void MonthCalendar::clickDate(QDate date)
{
    // A click can only land on a date the calendar shows.
    if (!date.isValid() || date < minimumDate() || date > maximumDate())
        return;
    setSelectedDate(date);
    emit dateClicked(date);
}

} // namespace ui
