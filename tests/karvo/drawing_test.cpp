// Drawing through the module as a container does: created by class,
// initialised new or from stored state, drawn windowless onto a surface.
#include "ink_box.h"
#include "module_fixture.h"

#include <com/container.h>

#include "karvo/effects.h"
#include "karvo/ids.h"
#include "karvo/stored_state.h"

#include <QImage>
#include <QPainter>

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr QRgb black = 0xFF000000;
constexpr QRgb white = 0xFFFFFFFF;
// RECT {20, 10, 320, 60} is 300 x 50 inside a 340 x 80 image, which leaves a margin where the
// tests can check that nothing is drawn outside bounds.
const RECT bounds{20, 10, 320, 60};

class KarvoDrawing : public KarvoModule {
protected:
    // Draws a control over a plain background the way a container does.
    QImage draw(com::ControlHost& host, QRgb background, QImage::Format format = QImage::Format_ARGB32_Premultiplied)
    {
        // The image's own bits are handed over with bytesPerLine as the stride. Format_RGB32 is
        // tagged SURFACE_RGB32 and every other format is tagged premultiplied ARGB32, and the host
        // draws into bounds.
        QImage image(340, 80, format);
        image.fill(background);
        DRAWSURFACE s = com::surfaceOf(image.bits(), image.width(), image.height(), LONG(image.bytesPerLine()),
                                       format == QImage::Format_RGB32 ? SURFACE_RGB32 : SURFACE_ARGB32_PREMULTIPLIED);
        EXPECT_EQ(host.draw(s, bounds), S_OK);
        return image;
    }

    std::unique_ptr<com::ControlHost> newControl(const char* progId)
    {
        auto host = std::make_unique<com::ControlHost>();
        EXPECT_EQ(host->create(progId), S_OK) << progId;
        EXPECT_EQ(host->initNew(), S_OK);
        return host;
    }

    // The same control drawn by the paint code directly, for comparison.
    static QImage expected(karvo::Effect effect, const QString& text, std::uint32_t fore, std::uint32_t back,
                           const gdi::LogFont& font, QRgb background)
    {
        // Paints through RenderEffect with a hand-filled PaintState and no host involved. The
        // hosted drawing must match this reference pixel for pixel.
        QImage image(340, 80, QImage::Format_ARGB32_Premultiplied);
        image.fill(background);
        gdi::EffectSurface surface(image);
        karvo::PaintState s;
        s.text = text;
        s.foreColor = fore;
        s.backColor = back;
        s.font = font;
        karvo::RenderEffect(effect, surface, {bounds.left, bounds.top, bounds.right, bounds.bottom}, s);
        return image;
    }
};

TEST_F(KarvoDrawing, SemiTransparentLightensWhatLiesBeneath)
{
    auto host = newControl("KARVO.Karvo5Ctrl.1");
    // Over black, the last pixel inside the bounds (319, 59) becomes (0 + 255) / 2 = 127. Just
    // past the right edge (320, 59) stays black, so right is exclusive, and over white the result
    // stays (255 + 255) / 2 = 255.
    for (auto format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        const QImage overBlack = draw(*host, black, format);
        EXPECT_EQ(overBlack.pixel(bounds.right - 1, bounds.bottom - 1), qRgb(127, 127, 127));
        EXPECT_EQ(overBlack.pixel(bounds.right, bounds.bottom - 1), black);
        const QImage overWhite = draw(*host, white, format);
        EXPECT_EQ(overWhite.pixel(bounds.right - 1, bounds.bottom - 1), white);
    }
}

TEST_F(KarvoDrawing, AHostLendingOnlyItsPainterGetsTheSamePicture)
{
    // Each control is drawn twice: once into raw bits, and once through a surface that has null
    // bits and stride 0 and carries only a QPainter.
    for (const karvo::ControlIds& c : karvo::controlIds) {
        auto host = newControl(c.progId);
        const QRgb background = qRgb(30, 100, 200);
        const QImage direct = draw(*host, background);
        QImage painted(direct.size(), QImage::Format_ARGB32_Premultiplied);
        painted.fill(background);
        {
            QPainter painter(&painted);
            DRAWSURFACE s =
                com::surfaceOf(nullptr, painted.width(), painted.height(), 0, SURFACE_ARGB32_PREMULTIPLIED, &painter);
            ASSERT_EQ(host->draw(s, bounds), S_OK);
        }
        // Every effect except SemiTransparent must match exactly.
        if (c.effect != karvo::Effect::SemiTransparent) {
            EXPECT_EQ(painted, direct) << c.progId;
            continue;
        }
        // Laid over rather than computed: within one step of (v + 255) / 2.
        int worst = 0;
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x) {
                const QRgb a = direct.pixel(x, y), b = painted.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(worst, 1);
    }
}

TEST_F(KarvoDrawing, EachControlDrawsItsEffectWithTheBuiltInFont)
{
    // With no properties set, each control draws its effect's name as its text, in its default
    // colours, using the built-in font.
    for (const karvo::ControlIds& c : karvo::controlIds) {
        auto host = newControl(c.progId);
        const karvo::EffectInfo& info = karvo::effectInfo(c.effect);
        const QRgb grey = qRgb(90, 90, 90);
        EXPECT_EQ(draw(*host, grey), expected(c.effect, QString::fromLatin1(info.name), info.defaultForeColor,
                                              info.defaultBackColor, karvo::builtInFont(), grey))
            << c.progId;
    }
}

TEST_F(KarvoDrawing, ConvexAndConcaveIgnoreBackColorAndEmptyTextDrawsNothing)
{
    // For the two effects that ignore BackColor, setting it to 0x00123456 must leave the picture
    // unchanged.
    for (const char* progId : {"KARVO.Karvo3Ctrl.1", "KARVO.Karvo4Ctrl.1"}) {
        auto host = newControl(progId);
        const QImage before = draw(*host, black);
        ASSERT_EQ(host->put(DISPID_BACKCOLOR, com::Variant::i4(0x00123456)), S_OK);
        EXPECT_EQ(draw(*host, black), before) << progId;
    }
    // Empty text draws no ink, except for SemiTransparent, whose lightened area is exactly the
    // bounds: QRect(20, 10, 300, 50) is x, y, width, height, matching right - left and bottom -
    // top.
    for (const karvo::ControlIds& c : karvo::controlIds) {
        auto host = newControl(c.progId);
        ASSERT_EQ(host->put(DISPID_TEXT, com::Variant::str(u"")), S_OK);
        const QRect ink = inkBox(draw(*host, black), black);
        if (c.effect == karvo::Effect::SemiTransparent)
            EXPECT_EQ(ink, QRect(20, 10, 300, 50));
        else
            EXPECT_EQ(ink, QRect()) << c.progId;
    }
}

TEST_F(KarvoDrawing, ShadowCopiesFollowLengthAndDirection)
{
    auto host = newControl("KARVO.Karvo1Ctrl.1");
    // Length 0 gives the face alone, which is the box every case is measured against.
    ASSERT_EQ(host->put(karvo::dispidShadowLength, com::Variant::i4(0)), S_OK);
    const QRect face = inkBox(draw(*host, black), black);
    struct Case {
        int length;
        int direction;
        int copies;
        int dx;
        int dy;
    };
    // Fields are length, direction, expected copies, dx, dy. Length 25 becomes 20 copies, -3
    // becomes 5, and 0 stays 0. Direction 1 runs up-right, 2 down-right, 3 up-left and 4
    // down-left, while 0 and -1 behave like 2.
    for (const Case c : {Case{25, 2, 20, 1, 1}, Case{-3, 2, 5, 1, 1}, Case{0, 2, 0, 1, 1}, Case{8, 1, 8, 1, -1},
                         Case{8, 3, 8, -1, -1}, Case{8, 4, 8, -1, 1}, Case{8, 0, 8, 1, 1}, Case{8, -1, 8, 1, 1}}) {
        ASSERT_EQ(host->put(karvo::dispidShadowLength, com::Variant::i4(c.length)), S_OK);
        ASSERT_EQ(host->put(karvo::dispidShadowDirection, com::Variant::i4(c.direction)), S_OK);
        const QRect ink = inkBox(draw(*host, black), black);
        // The farthest copy lies copies - 1 pixels away, so 20 copies reach 19 pixels and 0 copies
        // reach 0.
        const int reach = std::max(c.copies - 1, 0);
        EXPECT_EQ(ink, face.united(face.translated(reach * c.dx, reach * c.dy))) << c.length << " " << c.direction;
        com::Variant v;
        ASSERT_EQ(host->get(karvo::dispidShadowLength, &v), S_OK);
        // Reading the property back gives the count that was brought into range, not the value
        // that was put.
        EXPECT_EQ(v.iVal, c.copies) << "written back";
    }
    // Bringing ShadowLength into range is not a change to be saved.
    ASSERT_EQ(host->put(karvo::dispidShadowLength, com::Variant::i4(100)), S_OK);
    std::vector<std::uint8_t> state;
    ASSERT_EQ(host->save(state), S_OK);
    draw(*host, black);
    com::Variant v;
    ASSERT_EQ(host->get(karvo::dispidShadowLength, &v), S_OK);
    EXPECT_EQ(v.iVal, 20);
    EXPECT_FALSE(host->isDirty());
}

// The five labels the program's windows keep: product name labels drawn
// with the built-in font or an 18-point font, "Concave" labels in a
// 9.75-point font.
struct StoredLabel {
    const char* where;
    const char* text;
    std::int32_t width;
    std::int32_t height;
    std::int16_t fontChange;
    // Font size in ten-thousandths of a point: 97500 is 9.75 points and 180000 is 18.
    std::uint32_t size;
};

constexpr StoredLabel programLabels[] = {
    {"main window title", "Brevalon", 2355, 661, 0, 97500},
    {"main window version", "Concave", 2143, 450, 1, 97500},
    {"main window second version", "Concave", 2143, 450, 1, 97500},
    {"editor title", "Brevalon", 2355, 661, 0, 97500},
    {"report title", "Brevalon", 2566, 661, 1, 180000},
};

// Builds an encoded Concave state with fixed colours 0x00FF00FF (fore) and 0x00008080 (back) and
// the label's extent, text, font size and fontChange.
Bytes storedLabel(const StoredLabel& l)
{
    karvo::StoredState s;
    s.extentWidth = l.width;
    s.extentHeight = l.height;
    s.text = QString::fromLatin1(l.text);
    s.foreColor = 0x00FF00FF;
    s.backColor = 0x00008080;
    s.font.name = "MS Sans Serif";
    s.font.size = l.size;
    s.fontChange = l.fontChange;
    return karvo::encodeState(karvo::Effect::Concave, s);
}

TEST_F(KarvoDrawing, TheProgramsStoredLabelsLoadAndDrawWithTheirFont)
{
    for (const StoredLabel& l : programLabels) {
        com::ControlHost host;
        // Created from the class ID for Concave rather than from a prog ID.
        ASSERT_EQ(host.create(karvo::idsOf(karvo::Effect::Concave).clsid), S_OK);
        const Bytes bytes = storedLabel(l);
        ASSERT_EQ(host.load(bytes), S_OK) << l.where;
        SIZEL extent{};
        ASSERT_EQ(host.extent(&extent), S_OK);
        EXPECT_EQ(extent.cx, l.width);
        EXPECT_EQ(extent.cy, l.height);
        // As the windows do at start-up.
        ASSERT_EQ(host.put(DISPID_FORECOLOR, com::Variant::i4(192)), S_OK);
        QString text = QString::fromLatin1(l.text);
        // Only "Concave" labels get their text replaced; product name labels keep the stored text.
        if (text == "Concave") {
            ASSERT_EQ(host.put(DISPID_TEXT, com::Variant::str(u"Version 1.0.1   ")), S_OK);
            text = "Version 1.0.1   ";
        }
        karvo::StoredFont font;
        font.size = l.size;
        // fontChange 0 draws with the built-in font even though 97500 is stored; a nonzero value
        // draws at the stored size.
        const gdi::LogFont drawnWith = l.fontChange ? karvo::logFontOf(font) : karvo::builtInFont();
        EXPECT_EQ(draw(host, white), expected(karvo::Effect::Concave, text, 192, 0x00008080, drawnWith, white))
            << l.where;
        // Saved again, only the changed colour and text differ.
        Bytes saved;
        ASSERT_EQ(host.save(saved), S_OK);
        karvo::MemorySource source(saved);
        karvo::StoredState s;
        // Decoding the saved bytes shows that fontChange and BackColor are as loaded and ForeColor
        // is 192.
        ASSERT_EQ(karvo::decodeState(karvo::Effect::Concave, source, s), karvo::StateError::None);
        EXPECT_EQ(s.fontChange, l.fontChange);
        EXPECT_EQ(s.foreColor, 192u);
        EXPECT_EQ(s.backColor, 0x00008080u);
    }
}

TEST_F(KarvoDrawing, ANewControlTakesTheContainersAmbientFontButDrawsWithItsOwn)
{
    // The ambient font is Tahoma at 120000, that is 12 points.
    com::AmbientValues ambient;
    ambient.font = com::createFont(u"Tahoma", 120000).as<IUnknown>();
    com::ControlHost host(ambient);
    ASSERT_EQ(host.create("KARVO.Karvo4Ctrl.1"), S_OK);
    ASSERT_EQ(host.initNew(), S_OK);
    std::vector<std::uint8_t> saved;
    ASSERT_EQ(host.save(saved), S_OK);
    karvo::MemorySource source(saved);
    karvo::StoredState s;
    ASSERT_EQ(karvo::decodeState(karvo::Effect::Concave, source, s), karvo::StateError::None);
    // The new control records the ambient font with fontChange 0, yet it draws the default text
    // and colours in the built-in font.
    EXPECT_EQ(s.font.name, "Tahoma");
    EXPECT_EQ(s.font.size, 120000u);
    EXPECT_EQ(s.fontChange, 0);
    EXPECT_EQ(draw(host, white),
              expected(karvo::Effect::Concave, "Concave", 0x00FF00FF, 0x00008080, karvo::builtInFont(), white));
}

TEST_F(KarvoDrawing, StoredColoursSurviveLoading)
{
    karvo::StoredState s;
    s.text = "Colours";
    s.foreColor = 0x00112233;
    s.backColor = 0x00445566;
    com::ControlHost host;
    ASSERT_EQ(host.create("KARVO.Karvo2Ctrl.1"), S_OK);
    // The state is encoded as Outline and loaded into the Karvo2 control; both colours read back
    // unchanged.
    ASSERT_EQ(host.load(karvo::encodeState(karvo::Effect::Outline, s)), S_OK);
    com::Variant v;
    ASSERT_EQ(host.get(DISPID_FORECOLOR, &v), S_OK);
    EXPECT_EQ(v.lVal, 0x00112233);
    ASSERT_EQ(host.get(DISPID_BACKCOLOR, &v), S_OK);
    EXPECT_EQ(v.lVal, 0x00445566);
}

TEST_F(KarvoDrawing, FontChangeOfZeroIgnoresTheStockFontUntilItChanges)
{
    // A new control has fontChange 0 and draws with the built-in font until its font object
    // changes.
    auto host = newControl("KARVO.Karvo4Ctrl.1");
    const QImage builtIn = draw(*host, white);
    com::Variant fontVar;
    ASSERT_EQ(host->get(DISPID_FONT, &fontVar), S_OK);
    auto font = com::ComPtr<IDispatch>(fontVar.pdispVal).as<IFont>();
    ASSERT_TRUE(font);
    // Setting the size through IFont to 240000 (24 points) makes the next drawing use that size,
    // matching logFontOf with size 240000.
    ASSERT_EQ(font->put_Size(CY{240000}), S_OK);
    const QImage changed = draw(*host, white);
    EXPECT_NE(changed, builtIn);
    karvo::StoredFont big;
    big.size = 240000;
    EXPECT_EQ(changed,
              expected(karvo::Effect::Concave, "Concave", 0x00FF00FF, 0x00008080, karvo::logFontOf(big), white));
}

TEST_F(KarvoDrawing, ChangesTellTheContainerAndAskForARepaint)
{
    auto host = newControl("KARVO.Karvo2Ctrl.1");
    std::vector<DISPID> changed;
    int repaints = 0;
    // onPropertyChange records each changed DISPID in order, and onViewChange counts repaint
    // requests, which must be at least one per put.
    host->onPropertyChange = [&](DISPID id) { changed.push_back(id); };
    host->onViewChange = [&] { ++repaints; };
    ASSERT_EQ(host->put(DISPID_TEXT, com::Variant::str(u"New")), S_OK);
    ASSERT_EQ(host->put(DISPID_BACKCOLOR, com::Variant::i4(0x00FFFFFF)), S_OK);
    EXPECT_EQ(changed, (std::vector<DISPID>{DISPID_TEXT, DISPID_BACKCOLOR}));
    EXPECT_GE(repaints, 2);
    EXPECT_TRUE(host->isDirty());
}

TEST_F(KarvoDrawing, PropertiesVerbShowsTheColourAndFontPages)
{
    std::vector<CLSID> pages;
    // The handler records the requested page CLSIDs and answers S_OK without showing anything; an
    // empty handler is set after the verb.
    com::setPropertyFrameHandler([&](const com::PropertyFrameRequest& r) {
        pages = r.pages;
        return S_OK;
    });
    auto host = newControl("KARVO.Karvo3Ctrl.1");
    EXPECT_EQ(host->doVerb(OLEIVERB_PROPERTIES), S_OK);
    com::setPropertyFrameHandler({});
    EXPECT_EQ(pages, (std::vector<CLSID>{karvo::colourPageId, karvo::fontPageId}));

    CAUUID listed{};
    // GetPages returns the same two pages in the same order; pElems is freed with CoTaskMemFree,
    // as COM requires for a CAUUID.
    ASSERT_EQ(host->as<ISpecifyPropertyPages>()->GetPages(&listed), S_OK);
    ASSERT_EQ(listed.cElems, 2u);
    EXPECT_EQ(listed.pElems[0], karvo::colourPageId);
    EXPECT_EQ(listed.pElems[1], karvo::fontPageId);
    CoTaskMemFree(listed.pElems);
    EXPECT_EQ(host->miscStatus(), 131473u);
}

} // namespace

// A stored state with a huge font draws what falls on the surface (the
// maximum, 2160 points), and a bigger one is refused before anything is kept.
TEST_F(KarvoDrawing, HugeStoredFontsAreBoundedOrRefused)
{
    karvo::StoredState s;
    // 200 W characters at the largest allowed size spread far beyond the 340 x 80 surface.
    s.text = QString(200, u'W');
    s.font.name = "MS Sans Serif";
    s.fontChange = 1;
    s.font.size = karvo::maxFontSize;
    {
        com::ControlHost host;
        ASSERT_EQ(host.create("KARVO.Karvo5Ctrl.1"), S_OK);
        // At exactly maxFontSize the load succeeds, and drawing only has to complete.
        ASSERT_EQ(host.load(karvo::encodeState(karvo::Effect::SemiTransparent, s)), S_OK);
        draw(host, white);
    }
    s.font.size = karvo::maxFontSize + 1;
    com::ControlHost host;
    ASSERT_EQ(host.create("KARVO.Karvo5Ctrl.1"), S_OK);
    // One unit above the limit, load answers E_INVALIDARG.
    EXPECT_EQ(host.load(karvo::encodeState(karvo::Effect::SemiTransparent, s)), E_INVALIDARG);

    // A font object has its own limit, com::kMaxFontSize, which put_Size enforces the same way.
    auto font = com::createFont(u"Arial", 100000);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->put_Size(CY{com::kMaxFontSize}), S_OK);
    EXPECT_EQ(font->put_Size(CY{com::kMaxFontSize + 1}), E_INVALIDARG);
}

// A container that refuses a change (OnRequestEdit answers S_FALSE) hears
// that it was refused, and the value stays.
TEST_F(KarvoDrawing, AChangeTheContainerRefusesIsNotPermitted)
{
    auto host = newControl("KARVO.Karvo2Ctrl.1");
    // Known values are set first, before any edit is refused, so the test can show that they stay.
    ASSERT_EQ(host->put(DISPID_TEXT, com::Variant::str(u"Before")), S_OK);
    ASSERT_EQ(host->put(DISPID_FORECOLOR, com::Variant::i4(0x10)), S_OK);
    ASSERT_EQ(host->put(DISPID_BACKCOLOR, com::Variant::i4(0x20)), S_OK);
    std::vector<DISPID> asked, changed;
    // Answering false refuses every edit; asked records the order in which the edits were
    // requested.
    host->onRequestEdit = [&](DISPID id) {
        asked.push_back(id);
        return false;
    };
    host->onPropertyChange = [&](DISPID id) { changed.push_back(id); };
    struct Case {
        DISPID id;
        com::Variant value;
    };
    const Case cases[] = {
        {DISPID_TEXT, com::Variant::str(u"After")},
        {DISPID_FORECOLOR, com::Variant::i4(0x30)},
        {DISPID_BACKCOLOR, com::Variant::i4(0x40)},
    };
    // Each refused put returns CTL_E_SETNOTPERMITTED and sends no change notification.
    for (const Case& c : cases)
        EXPECT_EQ(host->put(c.id, c.value), CTL_E_SETNOTPERMITTED) << c.id;
    EXPECT_EQ(asked, (std::vector<DISPID>{DISPID_TEXT, DISPID_FORECOLOR, DISPID_BACKCOLOR}));
    EXPECT_TRUE(changed.empty());
    com::Variant v;
    ASSERT_EQ(host->get(DISPID_TEXT, &v), S_OK);
    EXPECT_EQ(com::view(v.bstrVal), u"Before");
    ASSERT_EQ(host->get(DISPID_FORECOLOR, &v), S_OK);
    EXPECT_EQ(v.lVal, 0x10);
    ASSERT_EQ(host->get(DISPID_BACKCOLOR, &v), S_OK);
    EXPECT_EQ(v.lVal, 0x20);
}
