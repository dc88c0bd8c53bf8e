// The title labels: concave controls of the real control library, created by
// class identifier from the window's stored state.
#include "darkpalette.h"
#include "regsvr.h"
#include "rezefixture.h"

#include "ui/controlwidget.h"

#include <com/bstr.h>

#include <QImage>

namespace {

// Fixture for the three title labels, with helpers that turn the variant values a control's get
// returns into Qt values. A value of an unexpected variant type yields an empty string or -1, so
// the comparison fails instead of the helper.
class TitleLabelTest : public RezeTest {
protected:
    void registerControlLibrary()
    {
        // Registers the module named by KARVO_MODULE through the program named by REGSVR_PROGRAM,
        // using a registry file under the fixture's path. The tests that expect the labels call it
        // before start; the last test skips it and sees none created.
        support::registerModule(path(QStringLiteral("registry.reg")), QStringLiteral(REGSVR_PROGRAM),
                                QStringLiteral(KARVO_MODULE));
    }
    ui::ControlWidget* label(const char* name) const { return control<ui::ControlWidget>(name); }
    static QString text(const com::Variant& value)
    {
        // Only a VT_BSTR value converts, copied out as UTF-16, so any other type gives an empty
        // string.
        return value.vt == VT_BSTR ? QString::fromStdU16String(std::u16string(com::view(value.bstrVal))) : QString();
    }
    // The expected colours in these tests are all non-negative, so -1 cannot be mistaken for one
    // of them.
    static long colour(const com::Variant& value) { return value.vt == VT_I4 ? value.lVal : -1; }
};

TEST_F(TitleLabelTest, LoadedFromStoredStateThenColouredAndGivenTheVersion)
{
    registerControlLibrary();
    start(false);
    for (const char* name : {"Karvo41", "Karvo42", "Karvo43"})
        ASSERT_TRUE(label(name)->isCreated()) << name;
    // These are the values loaded from the window's stored state, before form_load runs.
    EXPECT_EQ(text(label("Karvo41")->get(DISPID_TEXT)), QStringLiteral("Brevalon"));
    EXPECT_EQ(text(label("Karvo42")->get(DISPID_TEXT)), QStringLiteral("Concave"));
    EXPECT_EQ(colour(label("Karvo43")->get(DISPID_FORECOLOR)), 0x00FF00FF);
    EXPECT_EQ(colour(label("Karvo43")->get(DISPID_BACKCOLOR)), 0x00008080);

    // After form_load, Karvo41 keeps its text while Karvo42 and Karvo43 take the version text,
    // trailing blanks included. All three take forecolor 192, which the pixel count below expects
    // to see drawn as QColor(192, 0, 0).
    window->form_load();
    EXPECT_EQ(text(label("Karvo41")->get(DISPID_TEXT)), QStringLiteral("Brevalon"));
    for (const char* name : {"Karvo42", "Karvo43"})
        EXPECT_EQ(text(label(name)->get(DISPID_TEXT)), QStringLiteral("Version 1.0.1   ")) << name;
    for (const char* name : {"Karvo41", "Karvo42", "Karvo43"})
        EXPECT_EQ(colour(label(name)->get(DISPID_FORECOLOR)), 192) << name;

    // Drawn over the window's background in dark red, nothing else filled.
    const QImage drawn = label("Karvo41")->grab().toImage();
    const QColor background = window->palette().color(QPalette::Window);
    // More than 20 pixels in that red shows text was drawn. More than half the pixels equal to the
    // window colour shows the label filled no ground of its own.
    int red = 0, untouched = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            red += pixel == QColor(192, 0, 0);
            untouched += pixel == background;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(untouched, drawn.width() * drawn.height() / 2);
}

// A dark colour scheme darkens the window, not the ground of the dark red titles.
TEST_F(TitleLabelTest, DarkRedTitlesCanBeReadWithADarkColourScheme)
{
    registerControlLibrary();
    // The palette object is made before start and lasts the whole test, so the window starts under
    // the dark scheme.
    const support::DarkPalette dark;
    start();
    for (const char* name : {"Karvo41", "Karvo42", "Karvo43"}) {
        const QImage drawn = label(name)->grab().toImage();
        bool faceDrawn = false;
        for (int y = 0; y < drawn.height() && !faceDrawn; ++y)
            for (int x = 0; x < drawn.width() && !faceDrawn; ++x)
                faceDrawn = drawn.pixelColor(x, y) == QColor(192, 0, 0);
        EXPECT_TRUE(faceDrawn) << name;
        // The label must show at least one pixel of the face colour, and that colour must keep a
        // contrast of at least 4.5 against the ground support::backgroundOf finds in the image.
        EXPECT_GE(support::contrast(QColor(192, 0, 0), support::backgroundOf(drawn)), 4.5) << name;
    }
}

TEST_F(TitleLabelTest, WithoutTheLibraryStartUpLeavesThemOutSilently)
{
    start();
    for (const char* name : {"Karvo41", "Karvo42", "Karvo43"})
        EXPECT_FALSE(label(name)->isCreated()) << name;
    // With the library absent, no dialog is shown and the state still becomes ready: the labels
    // are simply left out.
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(state->ready);
}

} // namespace
