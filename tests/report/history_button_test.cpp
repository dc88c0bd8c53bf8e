// The main window's History button opens the report, which disables it until
// the report closes; each opening starts afresh with the week ending today.
#include "regsvr.h"
#include "rezefixture.h"

#include "dietrept.h"

#include "ui/controlwidget.h"

#include <QApplication>

namespace {

// The fixture base, shown elsewhere, provides writeFoods, start, click, clickFood, window, state
// and dialogs; each test starts the main window afresh.
class HistoryButton : public RezeTest {
protected:
    // Scans the top-level widgets for a visible dietrept and returns nullptr when none is visible,
    // so a report that was closed but still exists counts as gone.
    dietrept* report() const
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<dietrept*>(top); found && found->isVisible())
                return found;
        }
        return nullptr;
    }
};

TEST_F(HistoryButton, OpensAFreshReportAndTheMainWindowWorksAgainAfterClose)
{
    writeFoods({{"Apple", "0", "25", "0", "95", "1 medium"}, {"Bread", "1", "20", "3", "120", "1 slice"}});
    start();
    clickFood("Bread");
    // The first round ends on Today's single day, so the second round's From box showing
    // 02/27/2026 again proves the next opening does not keep the last range.
    for (int round = 0; round < 2; ++round) {
        click("reportcmd");
        dietrept* shown = report();
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(window->isEnabled());
        EXPECT_EQ(shown->findChild<QLineEdit*>("fromtxt")->text(), "02/27/2026");
        shown->findChild<QPushButton*>("todaycmd")->click();
        shown->findChild<QPushButton*>("quitcmd")->click();
        EXPECT_EQ(report(), nullptr);
        EXPECT_TRUE(window->isEnabled());
        // Activation again selects the entry at listpos, the first one.
        EXPECT_EQ(state->curfood, 1);
    }
    // Opening, Today and Close in both rounds must not put up any message.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(HistoryButton, TheTitleLabelIsTheConcaveControlTurnedDarkRed)
{
    // Registers the control module in the test directory's registry.reg before start, so the
    // report can create the title control and isCreated() can hold.
    ASSERT_NO_FATAL_FAILURE(support::registerModule(path(QStringLiteral("registry.reg")),
                                                    QStringLiteral(REGSVR_PROGRAM), QStringLiteral(KARVO_MODULE)));

    start();
    click("reportcmd");
    ASSERT_NE(report(), nullptr);
    auto* title = report()->findChild<ui::ControlWidget*>("Karvo41");
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->isCreated());
    const com::Variant text = title->get(DISPID_TEXT);
    ASSERT_EQ(text.vt, VT_BSTR);
    EXPECT_EQ(QString::fromStdU16String(std::u16string(com::view(text.bstrVal))), "Brevalon");
    const com::Variant colour = title->get(DISPID_FORECOLOR);
    // A colour that is not VT_I4 becomes -1, so the check fails rather than reading another member
    // of the variant.
    EXPECT_EQ(colour.vt == VT_I4 ? colour.lVal : -1, 192);
}

} // namespace
