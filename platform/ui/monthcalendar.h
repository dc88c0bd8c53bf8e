// The month calendar: one current date, and an event when the user clicks a
// date (which has already become the current date by then).
#pragma once

#include <QCalendarWidget>

namespace ui {

class MonthCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit MonthCalendar(QWidget* parent = nullptr);
    QDate value() const { return selectedDate(); }
    void setValue(QDate date) { setSelectedDate(date); }
    // What a mouse click on a date does: makes it current, then tells.
    void clickDate(QDate date);

signals:
    void dateClicked(QDate date);
};

} // namespace ui
