/*
 * Tests the two dialog services. ScriptedDialogs records every message and input box and answers
 * them from a queue filled by answerNext and typeNext; QtDialogs shows real Qt boxes. A QtDialogs
 * call blocks inside the box's modal exec(). So whenBoxIsUp queues a zero-delay timer that fires
 * once that loop runs and acts on the active modal widget. Each whenBoxIsUp is set up right before
 * the call it answers.
 */
#include "ui/qtdialogs.h"
#include "ui/scripteddialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using ui::Answer;
using ui::Buttons;
using ui::Icon;
using ui::ScriptedDialogs;

TEST(ScriptedDialogs, RecordsEveryBoxAndHandsOutAnswersInOrder)
{
    ScriptedDialogs dialogs;
    dialogs.answerNext(Answer::Yes);
    dialogs.typeNext(QStringLiteral("2"));

    // The OK-only box gets Ok without using the queued Yes, which goes to the next Yes/No box. The
    // typed 2 goes to the input box. A box given no title is recorded with reze and no icon.
    EXPECT_EQ(dialogs.message({.text = QStringLiteral("Saved.")}), Answer::Ok);
    EXPECT_EQ(dialogs.message(
                  {.text = QStringLiteral("Delete?"), .title = QStringLiteral("Confirm"), .buttons = Buttons::YesNo}),
              Answer::Yes);
    EXPECT_EQ(dialogs.input({.prompt = QStringLiteral("How many?"), .defaultAnswer = QStringLiteral("1")}),
              QStringLiteral("2"));

    ASSERT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("reze"));
    EXPECT_EQ(dialogs.shown()[0].icon, Icon::None);
    EXPECT_EQ(dialogs.shown()[1].title, QStringLiteral("Confirm"));
    EXPECT_EQ(dialogs.shown()[2].kind, ScriptedDialogs::Kind::Input);
    EXPECT_EQ(dialogs.shown()[2].defaultAnswer, QStringLiteral("1"));
    EXPECT_EQ(dialogs.unanswered(), 0);
}

TEST(ScriptedDialogs, UnscriptedBoxesRefuseAndAreCounted)
{
    ScriptedDialogs dialogs;
    // With nothing queued, a Yes/No box gets No and an input box gets an empty string;
    // unanswered() counts both.
    EXPECT_EQ(dialogs.message({.text = QStringLiteral("Sure?"), .buttons = Buttons::YesNo}), Answer::No);
    EXPECT_EQ(dialogs.input({.prompt = QStringLiteral("Name")}), QString());
    EXPECT_EQ(dialogs.unanswered(), 2);
}

// Runs `act` on the modal box once it is up, then lets the box's exec() return.
void whenBoxIsUp(std::function<void(QWidget*)> act)
{
    // A zero-delay timer fires from the first event loop that runs, here the box's own exec(). A
    // failed ASSERT inside returns from this lambda only.
    QTimer::singleShot(0, [act] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        act(box);
    });
}

TEST(QtDialogs, MessageBoxShowsTitleTextButtonsAndNoIcon)
{
    ui::QtDialogs dialogs;
    QString title, text;
    // Starts at Critical so the check proves the box's icon really was NoIcon.
    QMessageBox::Icon icon = QMessageBox::Critical;
    whenBoxIsUp([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->button(QMessageBox::Yes)->click();
    });
    // The CRLF in the text arrives in the box as a plain newline.
    Answer answer = dialogs.message({.text = QStringLiteral("one\r\ntwo"), .buttons = Buttons::YesNo});
    EXPECT_EQ(answer, Answer::Yes);
    EXPECT_EQ(title, QStringLiteral("reze"));
    EXPECT_EQ(text, QStringLiteral("one\ntwo"));
    EXPECT_EQ(icon, QMessageBox::NoIcon);

    whenBoxIsUp([](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::No)->click(); });
    EXPECT_EQ(dialogs.message({.text = QStringLiteral("?"), .buttons = Buttons::YesNo}), Answer::No);
}

// A key held since the button that asked, or held to answer, repeats: the
// repeats answer no box, so one held Enter cannot answer two questions.
TEST(QtDialogs, AHeldEnterOrEscapeAnswersNothing)
{
    ui::QtDialogs dialogs;
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        bool stayedOpen = false;
        whenBoxIsUp([&](QWidget* box) {
            QWidget* focused = box->focusWidget() ? box->focusWidget() : box;
            // The fifth argument marks the press as an auto-repeat, as a held key sends. The box
            // must ignore it and stay visible, and is then closed with No.
            QKeyEvent held(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(focused, &held);
            stayedOpen = box->isVisible();
            if (stayedOpen)
                qobject_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
        });
        EXPECT_EQ(dialogs.message({.text = QStringLiteral("Delete selected item?"), .buttons = Buttons::YesNo}),
                  Answer::No)
            << key;
        EXPECT_TRUE(stayedOpen) << key;
    }
    // A fresh press still answers.
    whenBoxIsUp([](QWidget* box) { QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return); });
    // A fresh Return press answers Yes, so Yes is the box's default button.
    EXPECT_EQ(dialogs.message({.text = QStringLiteral("Delete selected item?"), .buttons = Buttons::YesNo}),
              Answer::Yes);
}

TEST(QtDialogs, InputBoxGivesTypedTextOrEmptyOnCancel)
{
    ui::QtDialogs dialogs;
    QString prefilled, selected;
    whenBoxIsUp([&](QWidget* w) {
        auto* box = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(box, nullptr);
        prefilled = box->textValue();
        // The default 1 is prefilled and selected, so typing replaces it.
        selected = box->findChild<QLineEdit*>()->selectedText();
        box->setTextValue(QStringLiteral("2.5"));
        box->accept();
    });
    EXPECT_EQ(dialogs.input({.prompt = QStringLiteral("How many?"),
                             .title = QStringLiteral("Add To Meal"),
                             .defaultAnswer = QStringLiteral("1")}),
              QStringLiteral("2.5"));
    EXPECT_EQ(prefilled, QStringLiteral("1"));
    EXPECT_EQ(selected, QStringLiteral("1"));

    // Rejecting gives an empty string, the same answer an unscripted input box gets.
    whenBoxIsUp([](QWidget* w) { qobject_cast<QInputDialog*>(w)->reject(); });
    EXPECT_EQ(dialogs.input({.prompt = QStringLiteral("How many?"), .defaultAnswer = QStringLiteral("1")}), QString());
}

} // namespace
