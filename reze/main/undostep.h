// One step of the main window's undo stack: a store::Step made, undone and
// made again on the files of the data directory.
#pragma once

#include "store/changes.h"

#include <QUndoCommand>

#include <functional>

class UndoStep final : public QUndoCommand {
public:
    // The step's changes are on disk when it is pushed. `applied` runs after
    // every undo and redo, with the message of a refusal (empty when done).
    UndoStep(store::Step step, QString directory, std::function<void(const QString& refusal)> applied);

    void undo() override;
    void redo() override;

private:
    void apply(bool undoing);

    store::Step step_;
    QString directory_;
    std::function<void(const QString&)> applied_;
    bool onDisk_ = true;
};
