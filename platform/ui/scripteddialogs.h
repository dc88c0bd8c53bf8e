// Dialogs for tests: answers are queued beforehand, every box asked for is
// recorded, and nothing appears on screen.
#pragma once

#include "ui/dialogs.h"

#include <deque>
#include <vector>

namespace ui {

class ScriptedDialogs final : public Dialogs {
public:
    enum class Kind { Message, Input, SaveFile };
    struct Shown {
        Kind kind;
        QString text; // message text, input prompt or suggested file
        QString title;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        QString defaultAnswer;
    };

    // The answer to the next Yes/No box. An unscripted Yes/No box answers No.
    void answerNext(Answer answer) { answers_.push_back(answer); }
    // What the user types into the next input box; an empty text is Cancel.
    // An unscripted input box is cancelled.
    void typeNext(const QString& text) { typed_.push_back(text); }

    // The path the user chooses in the next file dialog; an empty text is
    // Cancel. An unscripted file dialog is cancelled.
    void chooseFileNext(const QString& path) { files_.push_back(path); }

    Answer message(const Message& box) override;
    QString input(const Input& box) override;
    QString saveFileName(const SaveFile& box) override;

    const std::vector<Shown>& shown() const { return shown_; }
    // Boxes that found no scripted answer waiting.
    int unanswered() const { return unanswered_; }
    void clear();

private:
    std::deque<Answer> answers_;
    std::deque<QString> typed_;
    std::deque<QString> files_;
    std::vector<Shown> shown_;
    int unanswered_ = 0;
};

} // namespace ui
