/*
 * Each dialog call first records the box in shown_, then answers from its own queue, oldest first,
 * and the three queues never borrow from each other. A box whose queue is empty counts in
 * unanswered_ and gets the cancel answer: No, or an empty text.
 */
#include "ui/scripteddialogs.h"

namespace ui {

Answer ScriptedDialogs::message(const Message& box)
{
    shown_.push_back({Kind::Message, box.text, box.title, box.buttons, box.icon, {}});
    // An Ok-only message needs no choice, so it takes nothing from answers_ and is not counted as
    // unanswered.
    if (box.buttons == Buttons::Ok)
        return Answer::Ok;
    if (answers_.empty()) {
        ++unanswered_;
        return Answer::No;
    }
    Answer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

QString ScriptedDialogs::input(const Input& box)
{
    shown_.push_back({Kind::Input, box.prompt, box.title, Buttons::Ok, Icon::None, box.defaultAnswer});
    if (typed_.empty()) {
        ++unanswered_;
        return {};
    }
    QString text = typed_.front();
    typed_.pop_front();
    return text;
}

QString ScriptedDialogs::saveFileName(const SaveFile& box)
{
    shown_.push_back({Kind::SaveFile, box.suggested, box.title, Buttons::Ok, Icon::None, {}});
    if (files_.empty()) {
        ++unanswered_;
        return {};
    }
    QString path = files_.front();
    files_.pop_front();
    return path;
}

void ScriptedDialogs::clear()
{
    answers_.clear();
    typed_.clear();
    files_.clear();
    shown_.clear();
    unanswered_ = 0;
}

} // namespace ui
