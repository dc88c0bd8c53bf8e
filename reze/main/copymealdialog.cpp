/*
 * Builds the dialog that asks where the shown meal goes: a calendar and a slot list, both filled
 * in from the source meal. The user's choice is read back through target(), and the copy itself is
 * left to the caller.
 */
#include "copymealdialog.h"

#include "store/mealslots.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

CopyMealDialog::CopyMealDialog(const store::MealId& from, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CopyMeal"));
    setWindowTitle(QStringLiteral("Copy meal to…"));
    auto* layout = new QFormLayout(this);
    auto* about = new QLabel(
        QStringLiteral("Copy the entries of %1 %2 to:").arg(store::slotName(from.slot), store::dateBoxText(from.date)),
        this);
    about->setObjectName(QStringLiteral("copyfromlbl"));
    layout->addRow(about);

    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("copydate"));
    // The date starts at the day after the source meal, so copying to the same day needs the user
    // to change it.
    calendar_->setSelectedDate(from.date.addDays(1));
    calendar_->setAccessibleName(QStringLiteral("Date"));
    layout->addRow(QStringLiteral("&Date:"), calendar_);

    slots_ = new QComboBox(this);
    slots_->setObjectName(QStringLiteral("copyslot"));
    slots_->addItems(store::slotNames());
    // A slot's row in slotNames is used as its number, so the list's order must match the slot
    // numbering that MealId uses.
    slots_->setCurrentIndex(from.slot);
    slots_->setAccessibleName(QStringLiteral("Meal slot"));
    layout->addRow(QStringLiteral("&Meal:"), slots_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("copycmd"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Copy"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelcmd"));
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Reads the controls at the moment of the call; the main window calls it from the accepted signal,
// once the user has confirmed.
store::MealId CopyMealDialog::target() const { return {calendar_->selectedDate(), slots_->currentIndex()}; }
