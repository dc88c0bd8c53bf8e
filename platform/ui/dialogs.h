// The one way the program's windows talk to the user in a box: message boxes
// (OK, or Yes and No), input boxes and the choice of a file. Windows hold a Dialogs& so that tests
// can put the scripted twin in place of the real boxes.
#pragma once

#include <QString>
#include <QStringList>

namespace ui {

// A message box or input box without a title of its own carries this one.
inline QString programTitle() { return QStringLiteral("reze"); }

enum class Buttons { Ok, YesNo };
enum class Icon { None, Information, Warning, Critical, Question };
enum class Answer { Ok, Yes, No };

// Texts may hold CR LF line ends, as the program writes them.
struct Message {
    QString text{};
    QString title = programTitle();
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
};

struct Input {
    QString prompt{};
    QString title = programTitle();
    QString defaultAnswer{};
};

enum class FileAccess { Open, Save };

struct FileChoice {
    QString title{};
    FileAccess access = FileAccess::Open;
    QString suggested{}; // the file or folder the box starts with
    QString filter{};    // "CSV files (*.csv)"
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Blocks until the user answers. Only Answer::Yes counts as consent.
    virtual Answer message(const Message& box) = 0;
    // The answer typed, or an empty text when the user cancels.
    virtual QString input(const Input& box) = 0;
    // The path of the file chosen, or an empty text when the user cancels. A
    // file chosen for saving that exists was agreed to be replaced.
    virtual QString chooseFile(const FileChoice& box) = 0;
};

} // namespace ui
