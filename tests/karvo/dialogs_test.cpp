// The About box and the property frame as a person meets them.
#include "module_fixture.h"

#include <com/container.h>

#include "karvo/property_pages.h"
#include "karvo/stored_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace {

using KarvoDialogs = KarvoModule;

// Runs `act` on the modal dialog that opens next.
void whenModal(std::function<void(QWidget*)> act)
{
    // Each turn of the event loop checks for a modal widget; if none is up yet it queues itself
    // again, so it keeps polling until the dialog opens. Register it before the call that opens
    // the dialog, because that call blocks inside the dialog's own event loop and code after it
    // would only run once the dialog had closed.
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            whenModal(act);
            return;
        }
        act(modal);
    });
}

// Creates the control by prog ID and initialises it as new. It uses EXPECT rather than ASSERT
// because a googletest ASSERT cannot be used in a function that returns a value.
std::unique_ptr<com::ControlHost> newControl(const char* progId)
{
    auto host = std::make_unique<com::ControlHost>();
    EXPECT_EQ(host->create(progId), S_OK);
    EXPECT_EQ(host->initNew(), S_OK);
    return host;
}

TEST_F(KarvoDialogs, AboutBoxShowsItsCaptionAndVersionLine)
{
    auto host = newControl("KARVO.Karvo3Ctrl.1");
    QString title, line;
    // The handler reads the caption and the label named "version", then clicks ok; the click ends
    // the modal loop so that the call below can return.
    whenModal([&](QWidget* dialog) {
        title = dialog->windowTitle();
        line = dialog->findChild<QLabel*>("version")->text();
        dialog->findChild<QPushButton*>("ok")->click();
    });
    EXPECT_EQ(host->call(DISPID_ABOUTBOX), S_OK);
    EXPECT_EQ(title, "About Karvo3 Control");
    EXPECT_EQ(line, "Karvo3 Control, Version 1.0");
}

TEST_F(KarvoDialogs, PropertiesVerbOpensTheColourAndFontPagesWhichChangeTheControl)
{
    auto host = newControl("KARVO.Karvo4Ctrl.1");
    QStringList pages;
    // The handlers nest: while the frame is open, ForeColor is chosen and the colour dialog's
    // handler is registered before "choose" is clicked. The colour handler sets the colour and
    // accepts, and it registers the handler for the next modal, which sets size to 18 and accepts.
    whenModal([&](QWidget* frame) {
        auto* tabs = frame->findChild<QTabWidget*>("pages");
        for (int i = 0; i < tabs->count(); ++i)
            pages << tabs->tabText(i);
        auto* list = frame->findChild<QListWidget*>("properties");
        list->setCurrentItem(list->findItems("ForeColor", Qt::MatchExactly).first());
        whenModal([](QWidget* colours) {
            auto* dialog = qobject_cast<QColorDialog*>(colours);
            dialog->setCurrentColor(QColor(0xC0, 0, 0));
            dialog->accept();
            whenModal([](QWidget* f) {
                f->findChild<QDoubleSpinBox*>("size")->setValue(18);
                qobject_cast<QDialog*>(f)->accept();
            });
        });
        frame->findChild<QPushButton*>("choose")->click();
    });
    ASSERT_EQ(host->doVerb(OLEIVERB_PROPERTIES), S_OK);
    EXPECT_EQ(pages, (QStringList{"Color", "Font"}));

    com::Variant v;
    ASSERT_EQ(host->get(DISPID_FORECOLOR, &v), S_OK);
    // QColor(0xC0, 0, 0) reads back as 0x000000C0 because the Windows COLORREF layout puts red in
    // the lowest byte.
    EXPECT_EQ(v.lVal, 0x000000C0);
    std::vector<std::uint8_t> saved;
    ASSERT_EQ(host->save(saved), S_OK);
    karvo::MemorySource source(saved);
    karvo::StoredState s;
    ASSERT_EQ(karvo::decodeState(karvo::Effect::Concave, source, s), karvo::StateError::None);
    // The font size is stored in ten-thousandths of a point, so 18 points becomes 18 * 10000 =
    // 180000; fontChange 1 records that the font was changed.
    EXPECT_EQ(s.font.size, 180000u);
    EXPECT_EQ(s.fontChange, 1);
}

} // namespace

namespace {

TEST(PropertyPages, EachPageIsAGeneralAreaWithEveryItemHidden)
{
    // The loop covers effects 1 to 5; only effect 5 has the slider "202", and every child must be
    // hidden.
    for (int i = 1; i <= 5; ++i) {
        std::unique_ptr<QWidget> page(karvo::createPageDialog(karvo::Effect(i), nullptr));
        EXPECT_EQ(page->windowTitle(), "General");
        auto* timer = page->findChild<QCheckBox*>("201");
        ASSERT_NE(timer, nullptr) << i;
        EXPECT_EQ(timer->text(), "Timer");
        EXPECT_FALSE(timer->isChecked());
        EXPECT_EQ(page->findChild<QSlider*>("202") != nullptr, i == 5) << i;
        for (QWidget* item : page->findChildren<QWidget*>())
            EXPECT_TRUE(item->isHidden()) << i << " " << item->objectName().toStdString();
    }
}

} // namespace
