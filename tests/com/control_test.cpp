// A container hosting the test control through the real module load.
#include <gtest/gtest.h>

#include <com/activation.h>
#include <com/container.h>
#include <com/font.h>
#include <com/registry.h>
#include <com/server.h>

#include <dlfcn.h>

#include <vector>

#include "TempRegistry.h"
#include "testmodule.h"

namespace {

// Fixture that registers the test module into the temporary registry before each test, so every
// test can create the control by CLSID or ProgID and read its registration entries.
class ControlHosting : public TempRegistry {
protected:
    void SetUp() override
    {
        // Runs first so that DllRegisterServer below writes into the temporary registry this base
        // prepares.
        TempRegistry::SetUp();
        // RTLD_NOW resolves every symbol at load, so a broken module fails here instead of at the
        // first call; a null handle stops the set-up through ASSERT_NE.
        void* h = ::dlopen(TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(h, nullptr);
        auto reg = reinterpret_cast<PFN_DllRegisterServer>(::dlsym(h, "DllRegisterServer"));
        // The handle is closed once registration succeeds; the tests below reach the control only
        // through the host's create call.
        ASSERT_EQ(reg(), S_OK);
        ::dlclose(h);
    }
};

} // namespace

TEST_F(ControlHosting, RegisteredAsAControl)
{
    com::reg::Tree t;
    // Reads the registry into an in-memory tree, so the keys written by registration can be
    // checked by path.
    com::reg::load(t);
    std::string key = "CLSID\\" + com::toString(CLSID_TestControl);
    EXPECT_TRUE(t.exists(key + "\\Control"));
    EXPECT_EQ(t.string(key + "\\MiscStatus"), "0");
    // Decimal 131473 is 0x20191, the same value miscStatus() reports in the next test.
    EXPECT_EQ(t.string(key + "\\MiscStatus\\1"), "131473");
    // The bitmap entry is the module path followed by ", 1".
    EXPECT_EQ(t.string(key + "\\ToolboxBitmap32"), std::string(TEST_MODULE) + ", 1");
    EXPECT_FALSE(t.exists(key + "\\Insertable"));
}

TEST_F(ControlHosting, NewControlTakesTheAmbientForeColor)
{
    com::AmbientValues ambient;
    // The value set here before create is the one the control must report for DISPID_FORECOLOR
    // after initNew.
    ambient.foreColor = 0x00123456;
    com::ControlHost host(ambient);
    // Creates by ProgID here, while the other tests pass CLSID_TestControl.
    ASSERT_EQ(host.create("BrevalonTest.Control.1"), S_OK);
    EXPECT_EQ(host.miscStatus(), 0x20191u);
    ASSERT_EQ(host.initNew(), S_OK);
    com::Variant v;
    ASSERT_EQ(host.get(DISPID_FORECOLOR, &v), S_OK);
    EXPECT_EQ(v.ulVal, 0x00123456u);
}

TEST_F(ControlHosting, DrawsOntoTheContainersRaster)
{
    com::ControlHost host;
    ASSERT_EQ(host.create(CLSID_TestControl), S_OK);
    ASSERT_EQ(host.initNew(), S_OK);
    int repaints = 0;
    std::vector<DISPID> changed;
    host.onViewChange = [&] { ++repaints; };
    host.onPropertyChange = [&](DISPID id) { changed.push_back(id); };
    // One put fires exactly one view change and one property change for that DISPID, and it marks
    // the control dirty.
    ASSERT_EQ(host.put(DISPID_FORECOLOR, com::Variant::i4(192)), S_OK); // dark red
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(changed, std::vector<DISPID>{DISPID_FORECOLOR});
    EXPECT_TRUE(host.isDirty());

    // An 8x4 raster of 32-bit green pixels with a stride of 32 bytes per row (8 pixels times 4
    // bytes).
    std::vector<std::uint32_t> pixels(8 * 4, 0xFF00FF00u);
    DRAWSURFACE s = com::surfaceOf(pixels.data(), 8, 4, 8 * 4);
    // The rectangle {2,1,20,3} is cut to the 8-pixel width and its bottom edge is exclusive, so
    // rows 1 and 2 are painted from column 2 through column 7.
    ASSERT_EQ(host.draw(s, RECT{2, 1, 20, 3}), S_OK);
    EXPECT_EQ(pixels[0], 0xFF00FF00u);         // outside the bounds: untouched
    EXPECT_EQ(pixels[1 * 8 + 2], 0xFFC00000u); // inside: 0x0000C0 as 0xFFRRGGBB
    // Column 7 is the raster's last column, so the clipped right edge still includes it.
    EXPECT_EQ(pixels[2 * 8 + 7], 0xFFC00000u);
    // Row 3 equals the rectangle's bottom and stays green.
    EXPECT_EQ(pixels[3 * 8 + 2], 0xFF00FF00u);
}

TEST_F(ControlHosting, SavesAndLoadsState)
{
    std::vector<std::uint8_t> state;
    {
        com::ControlHost host;
        ASSERT_EQ(host.create(CLSID_TestControl), S_OK);
        ASSERT_EQ(host.initNew(), S_OK);
        host.put(DISPID_FORECOLOR, com::Variant::i4(0x00FF00FF));
        ASSERT_EQ(host.save(state), S_OK);
        // Saving clears the dirty flag set by the put above.
        EXPECT_FALSE(host.isDirty());
    }
    EXPECT_EQ(state, (std::vector<std::uint8_t>{1, 0, 0xFF, 0, 0xFF, 0}));
    // The saved bytes outlive the first host and are loaded into a second, fresh host without
    // initNew.
    com::ControlHost again;
    ASSERT_EQ(again.create(CLSID_TestControl), S_OK);
    ASSERT_EQ(again.load(state), S_OK);
    com::Variant v;
    again.get(DISPID_FORECOLOR, &v);
    EXPECT_EQ(v.ulVal, 0x00FF00FFu);
    // A three-byte prefix of the six saved bytes ends early and fails with STG_E_READFAULT.
    EXPECT_EQ(again.load(std::vector<std::uint8_t>{1, 0, 0xFF}), STG_E_READFAULT);
}

TEST_F(ControlHosting, PropertiesVerbShowsTheControlsPages)
{
    std::vector<CLSID> shown;
    // The installed handler records the page CLSIDs in place of showing a frame; the returned
    // previous handler is restored at the end, so later tests see the handler unchanged.
    auto previous = com::setPropertyFrameHandler([&](const com::PropertyFrameRequest& r) {
        shown = r.pages;
        return S_OK;
    });
    com::ControlHost host;
    ASSERT_EQ(host.create(CLSID_TestControl), S_OK);
    ASSERT_EQ(host.initNew(), S_OK);
    EXPECT_EQ(host.doVerb(OLEIVERB_PROPERTIES), S_OK);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], CLSID_StockColorPage);
    EXPECT_EQ(shown[1], CLSID_StockFontPage);
    com::setPropertyFrameHandler(nullptr);
    // With no handler installed, the Properties verb returns E_NOTIMPL.
    EXPECT_EQ(host.doVerb(OLEIVERB_PROPERTIES), E_NOTIMPL);
    com::setPropertyFrameHandler(previous);
}

TEST_F(ControlHosting, AboutBoxByDispid)
{
    com::ControlHost host;
    ASSERT_EQ(host.create(CLSID_TestControl), S_OK);
    ASSERT_EQ(host.initNew(), S_OK);
    EXPECT_EQ(host.call(DISPID_ABOUTBOX), S_OK);
    com::Variant n;
    // After the single AboutBox call, DISPID 1 reads 1.
    host.get(1, &n);
    EXPECT_EQ(n.lVal, 1);
}

TEST_F(ControlHosting, ClosingReleasesTheModule)
{
    {
        com::ControlHost host;
        ASSERT_EQ(host.create(CLSID_TestControl), S_OK);
        ASSERT_EQ(host.initNew(), S_OK);
    }
    // The module can only be freed after the host is destroyed; the loaded-module count then drops
    // to zero.
    CoFreeUnusedLibraries();
    EXPECT_EQ(com::loadedModuleCount(), 0);
}

TEST(Ambient, DefaultsWithoutASite)
{
    // Without a site every ambient takes its default: the button-face and button-text colours, no
    // font, and user mode on.
    com::AmbientValues a = com::readAmbients(nullptr);
    EXPECT_EQ(a.backColor, COLOR_BTNFACE_OLE);
    EXPECT_EQ(a.foreColor, COLOR_BTNTEXT_OLE);
    EXPECT_FALSE(a.font);
    EXPECT_TRUE(a.userMode);
}

TEST(Ambient, SiteAnswersFontAndColours)
{
    com::AmbientValues in;
    in.backColor = 0x00008080;
    in.font = com::createFont(u"Tahoma", 97500).as<IUnknown>();
    // A control site built from these values answers the ambient queries.
    auto site = com::make<com::ControlSite>(in);
    com::AmbientValues out = com::readAmbients(site.get());
    EXPECT_EQ(out.backColor, 0x00008080u);
    ASSERT_TRUE(out.font);
    // The font comes back as IUnknown, must also answer IFont, and keeps its name.
    com::ComPtr<IFont> f = out.font.as<IFont>();
    com::Bstr name;
    f->get_Name(name.put());
    EXPECT_EQ(name.view(), u"Tahoma");
}

TEST_F(ControlHosting, ControlAnswersTheOleInterfacesWithOneIdentity)
{
    com::ControlHost host;
    ASSERT_EQ(host.create(CLSID_TestControl), S_OK);
    IUnknown* id = host.object();
    // COM's identity rule: querying each interface and then IUnknown must give the same pointer.
    // The IID is printed on failure.
    for (const IID& iid : {IID_IOleObject, IID_IOleControl, IID_IViewObject, IID_IViewObject2,
                           IID_ISpecifyPropertyPages, IID_IPersistStreamInit, IID_IDispatch, ITestControlDisp::iid}) {
        com::ComPtr<IUnknown> i;
        ASSERT_EQ(id->QueryInterface(iid, i.put_void()), S_OK) << com::toString(iid);
        EXPECT_EQ(i.as<IUnknown>().get(), id);
    }
    auto pages = host.as<ISpecifyPropertyPages>();
    CAUUID ca{};
    ASSERT_EQ(pages->GetPages(&ca), S_OK);
    ASSERT_EQ(ca.cElems, 2u);
    EXPECT_EQ(ca.pElems[0], CLSID_StockColorPage);
    // The caller owns the returned page array and frees it with CoTaskMemFree.
    CoTaskMemFree(ca.pElems);
    SIZEL e{};
    EXPECT_EQ(host.extent(&e), S_OK);
    // 2143 is the initial extent width; setExtent then replaces the whole size, as the height read
    // back shows.
    EXPECT_EQ(e.cx, 2143);
    EXPECT_EQ(host.setExtent(SIZEL{2355, 661}), S_OK);
    host.extent(&e);
    EXPECT_EQ(e.cy, 661);
    EXPECT_EQ(host.doVerb(OLEIVERB_INPLACEACTIVATE), S_OK);
    // An unknown verb number gives OLEOBJ_S_INVALIDVERB, which is a success code, not a failure.
    EXPECT_EQ(host.doVerb(42), OLEOBJ_S_INVALIDVERB);
}
