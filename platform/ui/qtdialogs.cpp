#include "ui/qtdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

namespace ui {

namespace {

// The program writes CR LF; Qt breaks lines at LF alone.
QString displayText(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// While a box is up, a held key that answers boxes answers nothing. A key
// held since before the box opened (Enter on the button that asked) or held
// to answer it repeats: taken as presses, the repeats would answer this box
// and then the next one. Other keys, such as a held Backspace, still repeat.
class HeldAnswerKeysIgnored final : public QObject {
public:
    HeldAnswerKeysIgnored() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool answers =
            key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape;
        return answers && key->isAutoRepeat();
    }
};

} // namespace

Answer QtDialogs::message(const Message& box)
{
    const HeldAnswerKeysIgnored heldKeys;
    QMessageBox dialog(QApplication::activeWindow());
    dialog.setWindowTitle(box.title);
    dialog.setText(displayText(box.text));
    dialog.setIcon(qtIcon(box.icon));
    if (box.buttons == Buttons::YesNo) {
        dialog.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        dialog.setDefaultButton(QMessageBox::Yes);
        return dialog.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    dialog.setStandardButtons(QMessageBox::Ok);
    dialog.exec();
    return Answer::Ok;
}

QString QtDialogs::input(const Input& box)
{
    const HeldAnswerKeysIgnored heldKeys;
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(box.title);
    dialog.setLabelText(displayText(box.prompt));
    dialog.setTextValue(box.defaultAnswer);
    // The default answer is selected, so that typing replaces it.
    QTimer::singleShot(0, &dialog, [&dialog] {
        if (auto* answer = dialog.findChild<QLineEdit*>())
            answer->selectAll();
    });
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

QString QtDialogs::chooseFile(const FileChoice& box)
{
    QWidget* parent = QApplication::activeWindow();
    if (box.access == FileAccess::Save)
        return QFileDialog::getSaveFileName(parent, box.title, box.suggested, box.filter);
    return QFileDialog::getOpenFileName(parent, box.title, box.suggested, box.filter);
}

} // namespace ui
