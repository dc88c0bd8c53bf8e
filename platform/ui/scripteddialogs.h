// Dialogs for tests: answers are queued beforehand, every box asked for is
// recorded, and nothing appears on screen.
#pragma once

#include "ui/dialogs.h"

#include <deque>
#include <vector>

namespace ui {

class ScriptedDialogs final : public Dialogs {
public:
    enum class Kind { Message, Input, File };
    struct Shown {
        Kind kind;
        QString text; // message text, input prompt or file box title
        QString title;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        QString defaultAnswer; // or the file a file box suggests
    };

    // The answer to the next Yes/No box. An unscripted Yes/No box answers No.
    void answerNext(Answer answer) { answers_.push_back(answer); }
    // What the user types into the next input box; an empty text is Cancel.
    // An unscripted input box is cancelled.
    void typeNext(const QString& text) { typed_.push_back(text); }
    // The path the next file box gives; an empty text is Cancel. An
    // unscripted file box is cancelled.
    void chooseNext(const QString& path) { chosen_.push_back(path); }

    Answer message(const Message& box) override;
    QString input(const Input& box) override;
    QString chooseFile(const FileChoice& box) override;

    const std::vector<Shown>& shown() const { return shown_; }
    // Boxes that found no scripted answer waiting.
    int unanswered() const { return unanswered_; }
    void clear();

private:
    std::deque<Answer> answers_;
    std::deque<QString> typed_;
    std::deque<QString> chosen_;
    std::vector<Shown> shown_;
    int unanswered_ = 0;
};

} // namespace ui
