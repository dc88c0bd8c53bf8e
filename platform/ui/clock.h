// Where "today" and the time of day come from. Windows ask a Clock so that
// tests can fix them.
#pragma once

#include <QDate>
#include <QTime>

namespace ui {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
    virtual QTime timeOfDay() const { return QTime::currentTime(); }
};

class SystemClock final : public Clock {
public:
    QDate today() const override { return QDate::currentDate(); }
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDate date, QTime time = QTime(14, 5)) : date_(date), time_(time) {}
    QDate today() const override { return date_; }
    QTime timeOfDay() const override { return time_; }
    void set(QDate date) { date_ = date; }
    void setTime(QTime time) { time_ = time; }

private:
    QDate date_;
    QTime time_;
};

} // namespace ui
