/*
 * Implements the Dialogs boxes with Qt widgets. message and input run a modal QMessageBox or
 * QInputDialog parented to the active window, after turning CR LF line ends into LF. saveFileName
 * hands over to QFileDialog.
 */
#include "ui/qtdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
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
    // Icon::None, and any value the switch does not list, gives no icon.
    return QMessageBox::NoIcon;
}

} // namespace

Answer QtDialogs::message(const Message& box)
{
    QMessageBox dialog(QApplication::activeWindow());
    dialog.setWindowTitle(box.title);
    dialog.setText(displayText(box.text));
    dialog.setIcon(qtIcon(box.icon));
    if (box.buttons == Buttons::YesNo) {
        dialog.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Enter answers Yes.
        dialog.setDefaultButton(QMessageBox::Yes);
        // Any result but Yes, including closing with Escape, gives Answer::No.
        return dialog.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    dialog.setStandardButtons(QMessageBox::Ok);
    // The box's result is ignored; an OK box always reports Answer::Ok.
    dialog.exec();
    return Answer::Ok;
}

QString QtDialogs::input(const Input& box)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(box.title);
    dialog.setLabelText(displayText(box.prompt));
    dialog.setTextValue(box.defaultAnswer);
    // The default answer is selected, so that typing replaces it.
    QTimer::singleShot(0, &dialog, [&dialog] {
        if (auto* answer = dialog.findChild<QLineEdit*>())
            answer->selectAll();
    });
    // A cancel returns an empty text, which the caller cannot tell apart from an accepted empty
    // answer.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

QString QtDialogs::saveFileName(const SaveFile& box)
{
    // Joins the filters with ";;", the separator QFileDialog expects between filters.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), box.title, box.suggested,
                                        box.filters.join(QStringLiteral(";;")));
}

} // namespace ui
