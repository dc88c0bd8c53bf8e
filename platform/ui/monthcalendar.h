// The month calendar: one current date, and an event when the user picks a
// date, by a mouse click or by moving to it with the keyboard (the date has
// already become the current date by then). Dates the program sets raise no
// event.
#pragma once

#include <QCalendarWidget>

namespace ui {

class MonthCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit MonthCalendar(QWidget* parent = nullptr);
    QDate value() const { return selectedDate(); }
    void setValue(QDate date);
    // What a mouse click on a date does: makes it current, then tells.
    void clickDate(QDate date);

signals:
    void dateClicked(QDate date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void userSelected();

    bool settingDate_ = false;
    bool mouseDown_ = false;
};

} // namespace ui
