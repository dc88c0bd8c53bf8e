/*
 * Builds one line edit per goal from kBoxes, fills the edits from goals.conf in form_load, and
 * saves them in okcmd_click. boxes_ and kBoxes follow the order of store::kGoals, so box g edits
 * goal kGoals[g]. OK parses every box into a fresh Goals and stops at the first box refused. It
 * then writes only the goals that differ from those shown when the dialog opened. Escape, Return
 * and Enter go to the same cancel and OK handlers as the buttons.
 */
#include "goalsdialog.h"

#include "dietmod.h"
#include "pictures.h"

#include "store/numtext.h"
#include "store/trends.h"

#include "ui/dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace {

// Holds one goal box's object name, its form caption with the '&' mnemonic, and its accessible
// name.
struct Box {
    const char* name;
    const char* caption;
    const char* accessible;
};
// In the order of store::kGoals.
constexpr Box kBoxes[] = {
    {"caloriesbox", "&Calories per day (kcal):", "Calories per day"},
    {"fatsharebox", "Largest share of calories from &fat (%):", "Largest share of calories from fat"},
    {"carbsbox", "C&arbohydrate per day (g):", "Carbohydrate per day"},
    {"proteinbox", "&Protein per day (g):", "Protein per day"},
};

} // namespace

GoalsDialog::GoalsDialog(dietmod& state, ui::Dialogs& dialogs, std::function<void()> saved, QWidget* mainWindow)
    : ChildWindow(mainWindow)
    , dm_(state)
    , dialogs_(dialogs)
    , saved_(std::move(saved))
{
    setObjectName(QStringLiteral("GoalsDialog"));
    setWindowTitle(QStringLiteral("Goals"));
    setWindowIcon(QIcon(programIcon()));

    auto* form = new QFormLayout;
    for (std::size_t g = 0; g < boxes_.size(); ++g) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(kBoxes[g].name));
        box->setAccessibleName(QLatin1String(kBoxes[g].accessible));
        box->setAccessibleDescription(QStringLiteral("A number above 0, or empty for no goal"));
        box->setPlaceholderText(QStringLiteral("no goal"));
        form->addRow(QString::fromLatin1(kBoxes[g].caption), box);
        boxes_[g] = box;
    }
    auto* note = new QLabel(QStringLiteral("Leave a box empty for no goal. Protein is a least amount; the others are "
                                           "the most a day should hold."),
                            this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* okcmd = buttons->button(QDialogButtonBox::Ok);
    QPushButton* cancelcmd = buttons->button(QDialogButtonBox::Cancel);
    okcmd->setObjectName(QStringLiteral("okcmd"));
    cancelcmd->setObjectName(QStringLiteral("cancelcmd"));
    okcmd->setAccessibleName(QStringLiteral("OK"));
    cancelcmd->setAccessibleName(QStringLiteral("Cancel"));
    okcmd->setDefault(true);
    connect(okcmd, &QPushButton::clicked, this, &GoalsDialog::okcmd_click);
    connect(cancelcmd, &QPushButton::clicked, this, &GoalsDialog::cancelcmd_click);

    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addWidget(note);
    all->addWidget(buttons);
    // The dialog is at least 420 pixels wide, and its size is fixed.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

GoalsDialog::~GoalsDialog() = default;

void GoalsDialog::form_load()
{
    // If the goals file cannot be read, a warning is shown but the dialog still opens, showing
    // whatever loadGoals left in shown_.
    if (const store::Status read = store::loadGoals(dm_.directory, shown_); !read.ok())
        dialogs_.message({.text = read.message(), .icon = ui::Icon::Warning});
    for (std::size_t g = 0; g < boxes_.size(); ++g) {
        const std::optional<double>& value = store::goalValue(shown_, store::kGoals[g]);
        boxes_[g]->setText(value ? store::plainDecimalText(*value) : QString());
    }
    open();
    boxes_[0]->setFocus();
    boxes_[0]->selectAll();
}

void GoalsDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cancelcmd_click();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        okcmd_click();
        return;
    }
    ChildWindow::keyPressEvent(event);
}

void GoalsDialog::okcmd_click()
{
    store::Goals typed;
    std::vector<store::Goal> changed;
    for (std::size_t g = 0; g < boxes_.size(); ++g) {
        const store::Goal goal = store::kGoals[g];
        // parseGoal fills typed's value for this goal. When a box is refused, it gets focus with
        // its text selected, and nothing is saved.
        if (const store::Status parsed = store::parseGoal(goal, boxes_[g]->text(), store::goalValue(typed, goal));
            !parsed.ok()) {
            dialogs_.message({.text = parsed.message(), .title = QStringLiteral("Goals")});
            boxes_[g]->setFocus();
            boxes_[g]->selectAll();
            return;
        }
        // The optionals are compared, so a goal that was cleared or newly set counts as changed,
        // as does a new number.
        if (store::goalValue(typed, goal) != store::goalValue(shown_, goal))
            changed.push_back(goal);
    }
    // When the write fails, the dialog stays open with the typed values, so the user can try
    // again.
    if (const store::Status written = store::saveGoals(dm_.directory, typed, changed); !written.ok()) {
        dialogs_.message({.text = written.message(), .title = QStringLiteral("Goals"), .icon = ui::Icon::Warning});
        return;
    }
    // The dialog finishes before `saved` runs, and by then saveGoals has already succeeded.
    finish();
    if (saved_)
        saved_();
}
