// "Copy meal to…": the date and slot of the meal that the shown meal's
// entries are copied to. It only asks; the main window copies.
#pragma once

#include "store/mealstore.h"

#include <QDialog>

class QCalendarWidget;
class QComboBox;

class CopyMealDialog final : public QDialog {
    Q_OBJECT
public:
    // Offers the day after `from` and the same slot.
    explicit CopyMealDialog(const store::MealId& from, QWidget* parent = nullptr);

    store::MealId target() const;

private:
    QCalendarWidget* calendar_ = nullptr;
    QComboBox* slots_ = nullptr;
};
