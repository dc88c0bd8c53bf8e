#include "undostep.h"

UndoStep::UndoStep(store::Step step, QString directory, std::function<void(const QString& refusal)> applied)
    : step_(std::move(step))
    , directory_(std::move(directory))
    , applied_(std::move(applied))
{
    setText(step_.name);
}

void UndoStep::undo() { apply(true); }

void UndoStep::redo()
{
    // The stack redoes a step when it is pushed: its changes are made already.
    if (onDisk_) {
        onDisk_ = false;
        return;
    }
    apply(false);
}

void UndoStep::apply(bool undoing)
{
    const store::Status status = undoing ? store::undoStep(directory_, step_) : store::redoStep(directory_, step_);
    QString refusal;
    if (!status.ok()) {
        // A step that no longer fits the files leaves the stack; it is never forced.
        setObsolete(true);
        refusal = QStringLiteral("%1 %2 cannot be done: %3")
                      .arg(undoing ? QStringLiteral("Undo") : QStringLiteral("Redo"), step_.name, status.message());
    }
    applied_(refusal);
}
