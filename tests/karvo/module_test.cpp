// The module through its real load: registration, creation, properties by
// dispatch identifier, stored state.
#include "module_fixture.h"

#include "karvo/ids.h"
#include "karvo/stored_state.h"
#include "karvo/version_info.h"

#include <com/container.h>
#include <com/typelib.h>

#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds the registry path under which a class's entries live from the textual form of its GUID.
std::string key(const GUID& g) { return "CLSID\\" + com::toString(g); }

TEST_F(KarvoModule, RegistersEveryClassOnceWithItsValues)
{
    // SetUp has already registered the module once, so this second call checks that registration
    // can be repeated without an error.
    ASSERT_EQ(call("DllRegisterServer"), S_OK); // a second time
    const com::reg::Tree reg = registry();
    for (const karvo::ControlIds& c : karvo::controlIds) {
        const std::string k = key(c.clsid);
        EXPECT_EQ(reg.string(k), c.userTypeName);
        EXPECT_EQ(reg.string(k + "\\ProgID"), c.progId);
        EXPECT_EQ(reg.string(k + "\\InprocServer32", "ThreadingModel"), "Apartment");
        EXPECT_TRUE(reg.exists(k + "\\Control"));
        EXPECT_FALSE(reg.exists(k + "\\Insertable"));
        EXPECT_EQ(reg.string(k + "\\MiscStatus\\1"), "131473");
        EXPECT_EQ(reg.string(k + "\\TypeLib"), com::toString(karvo::libraryId));
        EXPECT_EQ(reg.string(k + "\\Version"), "1.0");
        // The bitmap value is the server path stored under InprocServer32, followed by ", " and
        // the class's resource number, e.g. "<path>, 1" for a toolboxBitmap of 1.
        EXPECT_EQ(reg.string(k + "\\ToolboxBitmap32"),
                  *reg.string(k + "\\InprocServer32") + ", " + std::to_string(c.toolboxBitmap));
        // The ProgID key points back to the CLSID, so a lookup by name and a lookup by class
        // agree.
        EXPECT_EQ(reg.string(std::string(c.progId) + "\\CLSID"), com::toString(c.clsid));
    }
    // Property pages are registered by class only; no key may exist under their progId.
    for (const karvo::PageIds& p : karvo::pageIds) {
        EXPECT_EQ(reg.string(key(p.clsid)), p.userTypeName);
        EXPECT_FALSE(reg.exists(p.progId));
    }
    // One set of entries: registering again changed nothing.
    const auto keys = reg.allKeys();
    ASSERT_EQ(call("DllRegisterServer"), S_OK);
    EXPECT_EQ(registry().allKeys(), keys);
}

// Keeps the type library's member order so that it can be compared with the expected orders below.
std::vector<std::string> memberNames(const com::InterfaceDesc& i)
{
    std::vector<std::string> names;
    for (const com::MemberDesc& m : i.members)
        names.push_back(m.name);
    return names;
}

TEST_F(KarvoModule, RegistersItsTypeLibraryAsCallersReadIt)
{
    com::TypeLibDesc lib;
    ASSERT_EQ(com::loadRegTypeLib(karvo::libraryId, 1, 0, 0x0409, lib), S_OK);
    EXPECT_EQ(lib.name, "KarvoLib");
    EXPECT_EQ(lib.lcid, 0x0409u);
    EXPECT_EQ(lib.flags, LIBFLAG_FCONTROL);
    EXPECT_EQ(lib.helpString, "Karvo ActiveX Control module");
    EXPECT_EQ(lib.helpFile, "Karvo.hlp");
    EXPECT_TRUE(registry().exists("TypeLib\\" + com::toString(karvo::libraryId) + "\\1.0"));

    const std::vector<std::string> plain = {"Text", "Font", "BackColor", "ForeColor", "AboutBox"};
    // Indexed by effect minus one: effect 1 carries its three own members between BackColor and
    // AboutBox, effect 2 lists BackColor first, and effects 3 to 5 share the plain order.
    const std::vector<std::vector<std::string>> orders = {
        {"Text", "ForeColor", "Font", "BackColor", "ShadowLength", "ShadowDirection", "Timer", "AboutBox"},
        {"BackColor", "Text", "Font", "ForeColor", "AboutBox"},
        plain,
        plain,
        plain};
    for (const karvo::ControlIds& c : karvo::controlIds) {
        const com::InterfaceDesc* disp = lib.findInterface(c.dispatchIid);
        const com::InterfaceDesc* events = lib.findInterface(c.eventsIid);
        const com::CoclassDesc* coclass = lib.findCoclass(c.clsid);
        ASSERT_TRUE(disp && events && coclass) << c.progId;
        const std::string name = c.className;
        EXPECT_EQ(disp->name, "_D" + name);
        EXPECT_EQ(disp->helpString, "Dispatch interface for " + name + " Control");
        EXPECT_TRUE(disp->flags & TYPEFLAG_FHIDDEN);
        EXPECT_EQ(memberNames(*disp), orders[std::size_t(c.effect) - 1]);
        EXPECT_TRUE(events->members.empty());
        EXPECT_EQ(events->helpString, "Event interface for " + name + " Control");
        EXPECT_EQ(coclass->helpString, name + " Control");
        EXPECT_EQ(coclass->flags, DWORD(TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL));
        ASSERT_EQ(coclass->interfaces.size(), 2u);
        EXPECT_EQ(coclass->interfaces[0].flags, DWORD(IMPLTYPEFLAG_FDEFAULT));
        EXPECT_EQ(coclass->interfaces[1].flags, DWORD(IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE));
        for (const com::MemberDesc& m : disp->members) {
            // Font is bindable only; Text, ForeColor and BackColor are also request-edit; every
            // other member, including AboutBox and the shadow members, has no flags.
            const DWORD expected = m.name == "Font" ? FUNCFLAG_FBINDABLE
                                   : (m.name == "Text" || m.name == "ForeColor" || m.name == "BackColor")
                                       ? FUNCFLAG_FBINDABLE | FUNCFLAG_FREQUESTEDIT
                                       : 0;
            EXPECT_EQ(m.flags, expected) << name << "." << m.name;
        }
    }
    const com::InterfaceDesc* k1 = lib.findInterface(karvo::controlIds[0].dispatchIid);
    // These pair index by index with orders[0]: Text -517, ForeColor -513, Font -512, BackColor
    // -501, the three own members 1 to 3, and AboutBox -552.
    const std::vector<DISPID> ids = {-517, -513, -512, -501, 1, 2, 3, -552};
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(k1->members[i].id, ids[i]) << k1->members[i].name;
}

TEST_F(KarvoModule, RegistrationFailsWithTheTypeLibraryStepFirst)
{
    const std::string path = dir() + "/registry.reg";
    {
        // Overwrites the registry file with a value whose quote is never closed.
        std::ofstream(path) << "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\CLSID]\n@=\"unterminated\n";
    }
    // Registration and unregistration both fail with the same code, and afterwards the file must
    // still hold exactly the bytes written above, so a failed call rewrites nothing.
    EXPECT_EQ(call("DllRegisterServer"), HRESULT(0x80040200));
    EXPECT_EQ(call("DllUnregisterServer"), HRESULT(0x80040200));
    std::ifstream file(path);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\CLSID]\n@=\"unterminated\n");
}

TEST_F(KarvoModule, CarriesItsVersionRecord)
{
    DLLVERSIONINFO2 info{};
    // Setting cbSize to the size of DLLVERSIONINFO2 tells DllGetVersion that the larger structure
    // is available, so it may fill ullVersion as well.
    info.info1.cbSize = sizeof info;
    auto* getVersion =
        reinterpret_cast<HRESULT (*)(DLLVERSIONINFO*)>(::dlsym(::dlopen(KARVO_MODULE, RTLD_NOW), "DllGetVersion"));
    ASSERT_NE(getVersion, nullptr);
    ASSERT_EQ(getVersion(&info.info1), S_OK);
    EXPECT_EQ(info.info1.dwMajorVersion, 1u);
    EXPECT_EQ(info.ullVersion, 0x0001000000000001ull);

    std::ifstream file(KARVO_MODULE, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The version strings are searched for as raw key=value text inside the module file, each
    // ending in a newline.
    for (const char* line : {"StringFileInfo 040904B0\n", "FileDescription=Karvo ActiveX Control Module\n",
                             "InternalName=Karvo\n", "OriginalFilename=Karvo.OCX\n", "OLESelfRegister=\n",
                             "ProductName=Karvo ActiveX Control Module\n", "FileVersion=1, 0, 0, 1\n"})
        EXPECT_NE(bytes.find(line), std::string::npos) << line;
}

TEST_F(KarvoModule, UnregisteringRemovesEveryEntry)
{
    // After unregistering, no class, ProgID or page key may remain, nor any key whose path
    // contains the type library's GUID.
    ASSERT_EQ(call("DllUnregisterServer"), S_OK);
    const com::reg::Tree reg = registry();
    for (const karvo::ControlIds& c : karvo::controlIds) {
        EXPECT_FALSE(reg.exists(key(c.clsid)));
        EXPECT_FALSE(reg.exists(c.progId));
    }
    for (const karvo::PageIds& p : karvo::pageIds)
        EXPECT_FALSE(reg.exists(key(p.clsid)));
    for (const std::string& k : reg.allKeys())
        EXPECT_EQ(k.find(com::toString(karvo::libraryId)), std::string::npos) << k;
}

TEST_F(KarvoModule, CreatesEachControlByClassAndRefusesOthers)
{
    for (const karvo::ControlIds& c : karvo::controlIds) {
        com::ComPtr<IUnknown> u;
        // Creation goes through ordinary COM activation, which finds each class through the
        // entries written in SetUp.
        ASSERT_EQ(CoCreateInstance(c.clsid, nullptr, CLSCTX_INPROC_SERVER, IUnknown::iid, u.put_void()), S_OK)
            << c.progId;
        // Each answers its own dispatch interface and no other control's.
        void* p = nullptr;
        EXPECT_EQ(u->QueryInterface(c.dispatchIid, &p), S_OK);
        static_cast<IUnknown*>(p)->Release();
        // effect % 5 picks index 1 for effect 1, index 2 for effect 2 and so on, and index 0 for
        // effect 5; with the entries listed in effect order that is always a different control.
        const auto& other = karvo::controlIds[(std::size_t(c.effect)) % 5];
        EXPECT_EQ(u->QueryInterface(other.dispatchIid, &p), E_NOINTERFACE);
        // COM requires a failing QueryInterface to null its out pointer.
        EXPECT_EQ(p, nullptr);
    }
    com::ComPtr<IUnknown> u;
    const CLSID unknown = com::guid("01D5DA1A-97D9-4B36-AD9E-805DAD106BBE");
    EXPECT_EQ(CoCreateInstance(unknown, nullptr, CLSCTX_INPROC_SERVER, IUnknown::iid, u.put_void()),
              REGDB_E_CLASSNOTREG);

    auto* getClassObject =
        reinterpret_cast<PFN_DllGetClassObject>(::dlsym(::dlopen(KARVO_MODULE, RTLD_NOW), "DllGetClassObject"));
    ASSERT_NE(getClassObject, nullptr);
    // The out pointer starts non-null, so the test can only pass if DllGetClassObject writes null
    // itself on failure.
    void* factory = reinterpret_cast<void*>(1);
    EXPECT_EQ(getClassObject(unknown, IClassFactory::iid, &factory), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory, nullptr);
}

// A client written only from the public documentation: raw interface
// calls, a hand-filled DISPPARAMS, the documented stream functions.
TEST_F(KarvoModule, ADocumentationClientReadsTextAndSavesState)
{
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    CLSID clsid{};
    // The ProgID resolves through the ProgID\CLSID key checked by the registration test.
    ASSERT_EQ(CLSIDFromProgID(u"KARVO.Karvo4Ctrl.1", &clsid), S_OK);
    IDispatch* disp = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&disp)),
              S_OK);
    IPersistStreamInit* persist = nullptr;
    ASSERT_EQ(disp->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)), S_OK);
    // InitNew comes before any property access, as a container does for a new control.
    ASSERT_EQ(persist->InitNew(), S_OK);

    // In order: argument array, named-argument array, argument count, named-argument count.
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(disp->Invoke(-517, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(result.bstrVal), u"Concave");
    VariantClear(&result);

    VARIANT colour;
    VariantInit(&colour);
    colour.vt = VT_I4;
    colour.lVal = 192;
    DISPID named = DISPID_PROPERTYPUT;
    // A property put must name its single argument DISPID_PROPERTYPUT; -513 is ForeColor in the
    // type library's member table.
    DISPPARAMS put{&colour, &named, 1, 1};
    ASSERT_EQ(disp->Invoke(-513, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);

    IStream* stream = SHCreateMemStream(nullptr, 0);
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(persist->Save(stream, TRUE), S_OK);
    ULARGE_INTEGER end{};
    // Seeking by zero from the current position yields the offset Save ended at, i.e. the byte
    // count, because the stream started empty.
    ASSERT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &end), S_OK);
    EXPECT_EQ(end.QuadPart, 75u);
    std::uint8_t bytes[75];
    ULONG read = 0;
    ASSERT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(stream->Read(bytes, 75, &read), S_OK);
    // 4 version bytes, 8 extent bytes and 4 mask bytes end at 16; the length byte sits at 16 and
    // the text at 17 to 23, so ForeColor's low byte is at 24.
    EXPECT_EQ(bytes[24], 192); // ForeColor after the 7-character text
    stream->Release();
    persist->Release();
    // persist was released first, so the last reference goes here and Release must report zero.
    EXPECT_EQ(disp->Release(), 0u);
    CoUninitialize();
}

TEST_F(KarvoModule, CanUnloadOnlyWhenNoObjectLives)
{
    auto canUnload =
        reinterpret_cast<PFN_DllCanUnloadNow>(::dlsym(::dlopen(KARVO_MODULE, RTLD_NOW), "DllCanUnloadNow"));
    ASSERT_NE(canUnload, nullptr);
    {
        // While the control and its font object are alive in this scope, the module must refuse to
        // unload.
        auto d = createNew("KARVO.Karvo5Ctrl.1");
        com::Variant font = get(d.get(), DISPID_FONT);
        EXPECT_EQ(canUnload(), S_FALSE);
    }
    // Once both are released, DllCanUnloadNow agrees, and CoFreeUnusedLibraries must then reduce
    // the loaded module count.
    EXPECT_EQ(canUnload(), S_OK);
    const int before = com::loadedModuleCount();
    CoFreeUnusedLibraries();
    EXPECT_LT(com::loadedModuleCount(), before);
}

TEST_F(KarvoModule, NewControlsHaveTheirDefaults)
{
    struct Case {
        const char* progId;
        const char16_t* text;
        OLE_COLOR fore;
        OLE_COLOR back;
    };
    // Each kind has its own default text and colours; colours are compared as raw OLE_COLOR
    // values, without translation.
    for (const Case& c : {Case{"KARVO.Karvo1Ctrl.1", u"Shadow", 0x0000FFFF, 0x00FF0000},
                          Case{"KARVO.Karvo2Ctrl.1", u"Outline", 0x8000000F, 0x00FF00FF},
                          Case{"KARVO.Karvo3Ctrl.1", u"Convex", 0x0000FFFF, 0x0000FF00},
                          Case{"KARVO.Karvo4Ctrl.1", u"Concave", 0x00FF00FF, 0x00008080},
                          Case{"KARVO.Karvo5Ctrl.1", u"Semi Transparent Background", 0x0000FFFF, 0x00008000}}) {
        auto d = createNew(c.progId);
        ASSERT_TRUE(d);
        EXPECT_EQ(text(d.get()), c.text);
        EXPECT_EQ(OLE_COLOR(get(d.get(), DISPID_FORECOLOR).lVal), c.fore) << c.progId;
        EXPECT_EQ(OLE_COLOR(get(d.get(), DISPID_BACKCOLOR).lVal), c.back) << c.progId;
        // A newly initialised control is not dirty, even after its properties have been read.
        EXPECT_EQ(d.as<IPersistStreamInit>()->IsDirty(), S_FALSE);
    }
    auto shadow = createNew("KARVO.Karvo1Ctrl.1");
    // The shadow values are read through iVal, so they are expected as 16-bit integers.
    EXPECT_EQ(get(shadow.get(), karvo::dispidShadowLength).iVal, 5);
    EXPECT_EQ(get(shadow.get(), karvo::dispidShadowDirection).iVal, 2);
    EXPECT_EQ(get(shadow.get(), karvo::dispidTimer).boolVal, VARIANT_FALSE);
}

TEST_F(KarvoModule, SetsTextAndForeColorByDispatchIdentifier)
{
    auto d = createNew("KARVO.Karvo4Ctrl.1");
    ASSERT_EQ(com::putProperty(d.get(), DISPID_FORECOLOR, com::Variant::i4(192)), S_OK);
    // Trailing spaces must be kept exactly as set.
    ASSERT_EQ(com::putProperty(d.get(), DISPID_TEXT, com::Variant::str(u"Version 1.0.1   ")), S_OK);
    EXPECT_EQ(get(d.get(), DISPID_FORECOLOR).lVal, 192);
    EXPECT_EQ(text(d.get()), u"Version 1.0.1   ");
    // Any property put marks the control as dirty.
    EXPECT_EQ(d.as<IPersistStreamInit>()->IsDirty(), S_OK);
    // Properties a Karvo4 does not have.
    com::Variant v;
    // A Karvo4 has no shadow members, so the dispatch lookup fails instead of returning a value.
    EXPECT_EQ(com::getProperty(d.get(), karvo::dispidShadowLength, &v), DISP_E_MEMBERNOTFOUND);
}

TEST_F(KarvoModule, SavesEachKindInTheStoredLayout)
{
    for (const karvo::ControlIds& c : karvo::controlIds) {
        auto d = createNew(c.progId);
        ASSERT_TRUE(d);
        const Bytes bytes = save(d.get());
        karvo::MemorySource source(bytes);
        karvo::StoredState s;
        ASSERT_EQ(karvo::decodeState(c.effect, source, s), karvo::StateError::None) << c.progId;
        // The whole save must be decoded, with no trailing bytes left over.
        EXPECT_EQ(source.consumed(), bytes.size());
        const QString name = QString::fromLatin1(karvo::effectInfo(c.effect).name);
        // A new control's default text is the name of its effect.
        EXPECT_EQ(s.text, name);
        EXPECT_EQ(s.font.name, "MS Sans Serif");
        // 16 header bytes, one length byte, the text, 4 ForeColor, 4 BackColor, 1 font flag, 16
        // font class bytes, 11 fixed font bytes and 13 name bytes; Concave gives 73, plus its 2
        // own bytes makes 75.
        const std::size_t stock = 16 + 1 + std::size_t(name.size()) + 4 + 4 + 1 + 16 + 11 + 13;
        EXPECT_EQ(bytes.size(), stock + (c.effect == karvo::Effect::Shadow ? 6 : 2)) << c.progId;
        EXPECT_EQ(d.as<IPersistStreamInit>()->IsDirty(), S_FALSE);
    }
    auto concave = createNew("KARVO.Karvo4Ctrl.1");
    EXPECT_EQ(save(concave.get()).size(), 75u);
}

TEST_F(KarvoModule, TimerChangesNoSavedByte)
{
    auto d = createNew("KARVO.Karvo1Ctrl.1");
    const Bytes before = save(d.get());
    ASSERT_EQ(com::putProperty(d.get(), karvo::dispidTimer, com::Variant::boolean(true)), S_OK);
    EXPECT_EQ(get(d.get(), karvo::dispidTimer).boolVal, VARIANT_TRUE);
    EXPECT_EQ(save(d.get()), before);
}

TEST_F(KarvoModule, RefusesBadStoredStateAndKeepsItsOwn)
{
    auto d = createNew("KARVO.Karvo4Ctrl.1");
    const Bytes good = save(d.get());
    struct Case {
        const char* what;
        Bytes bytes;
        HRESULT expected;
    };
    Bytes newer = good;
    // Byte 2 lies in the version field, and pastEnd claims a text of 250 bytes where only 7 are
    // present.
    newer[2] = 2;
    Bytes pastEnd = good;
    pastEnd[16] = 250;
    // A cut at 40 bytes ends inside the font class bytes, which start at 33.
    for (const Case& c : {Case{"short", Bytes(good.begin(), good.begin() + 40), STG_E_READFAULT},
                          Case{"length past the end", pastEnd, STG_E_READFAULT},
                          Case{"unknown version", newer, STG_E_INVALIDHEADER}, Case{"empty", {}, STG_E_READFAULT}}) {
        auto persist = d.as<IPersistStreamInit>();
        com::ComPtr<IStream> s = com::memoryStream(c.bytes);
        EXPECT_EQ(persist->Load(s.get()), c.expected) << c.what;
        // On every refusal the stream is back at 0 and the control keeps its default text.
        EXPECT_EQ(com::streamPosition(s.get()), 0) << c.what;
        EXPECT_EQ(text(d.get()), u"Concave") << c.what;
    }
}

TEST_F(KarvoModule, ChangingTheFontSwitchesToItAndIsSaved)
{
    auto d = createNew("KARVO.Karvo4Ctrl.1");
    com::Variant fontVar = get(d.get(), DISPID_FONT);
    ASSERT_EQ(fontVar.vt, VT_DISPATCH);
    auto font = com::ComPtr<IDispatch>(fontVar.pdispVal).as<IFont>();
    ASSERT_TRUE(font);
    // The last two bytes are FontChange, little-endian; a fresh control saves 0.
    EXPECT_EQ(save(d.get()).back(), 0); // FontChange 0
    // CY is scaled by 10000, so 180000 is 18 points; changing the size sets FontChange to 1.
    CY size{180000};
    ASSERT_EQ(font->put_Size(size), S_OK);
    const Bytes bytes = save(d.get());
    EXPECT_EQ(Bytes(bytes.end() - 2, bytes.end()), (Bytes{1, 0}));

    // Assigning another font object keeps a copy of it.
    auto other = createNew("KARVO.Karvo3Ctrl.1");
    com::ComPtr<IFont> given = com::createFont(u"Tahoma", 120000);
    ASSERT_EQ(com::putProperty(other.get(), DISPID_FONT, com::Variant::dispatch(given.as<IDispatch>().get())), S_OK);
    // The size is changed after the assignment, yet the saved font keeps 12 points, showing that
    // the control holds its own copy.
    ASSERT_EQ(given->put_Size(CY{300000}), S_OK);
    const Bytes saved = save(other.get());
    karvo::MemorySource source(saved);
    karvo::StoredState s;
    ASSERT_EQ(karvo::decodeState(karvo::Effect::Convex, source, s), karvo::StateError::None);
    EXPECT_EQ(s.font.name, "Tahoma");
    EXPECT_EQ(s.font.size, 120000u);
    EXPECT_EQ(s.fontChange, 1);
}

TEST_F(KarvoModule, ShadowLengthReadsBackAsSetUntilPainted)
{
    auto d = createNew("KARVO.Karvo1Ctrl.1");
    // Out-of-range values such as 100 and -7 are stored and read back unchanged.
    ASSERT_EQ(com::putProperty(d.get(), karvo::dispidShadowLength, com::Variant::i4(100)), S_OK);
    EXPECT_EQ(get(d.get(), karvo::dispidShadowLength).iVal, 100);
    ASSERT_EQ(com::putProperty(d.get(), karvo::dispidShadowDirection, com::Variant::i4(-7)), S_OK);
    EXPECT_EQ(get(d.get(), karvo::dispidShadowDirection).iVal, -7);
}

TEST_F(KarvoModule, PropertyBagRoundTrip)
{
    auto d = createNew("KARVO.Karvo1Ctrl.1");
    // Embedded quotes exercise the quoting in the bag's text form.
    ASSERT_EQ(com::putProperty(d.get(), DISPID_TEXT, com::Variant::str(u"Bag \"text\"")), S_OK);
    ASSERT_EQ(com::putProperty(d.get(), karvo::dispidShadowLength, com::Variant::i4(-3)), S_OK);
    auto bag = com::make<com::PropertyBag>();
    ASSERT_EQ(d.as<IPersistPropertyBag>()->Save(bag.get(), TRUE, TRUE), S_OK);
    const std::string text = bag->text();
    EXPECT_NE(text.find("ShadowLength = -3"), std::string::npos) << text;
    EXPECT_NE(text.find("BeginProperty Font"), std::string::npos) << text;

    com::ComPtr<com::PropertyBag> parsed;
    ASSERT_EQ(com::PropertyBag::parse(text, parsed), S_OK);
    auto copy = create("KARVO.Karvo1Ctrl.1");
    // The copy comes from create, not createNew: loading from a bag is its initialisation, so
    // InitNew is not called.
    ASSERT_EQ(copy.as<IPersistPropertyBag>()->Load(parsed.get(), nullptr), S_OK);
    EXPECT_EQ(this->text(copy.get()), u"Bag \"text\"");
    EXPECT_EQ(get(copy.get(), karvo::dispidShadowLength).iVal, -3);
    // Direction was never changed on the original, so its default of 2 makes the round trip.
    EXPECT_EQ(get(copy.get(), karvo::dispidShadowDirection).iVal, 2);

    // Own values missing from the bag take their defaults.
    com::ComPtr<com::PropertyBag> bare;
    // A bag holding only Text: ShadowLength must fall back to its default of 5.
    ASSERT_EQ(com::PropertyBag::parse("Text = \"x\"\n", bare), S_OK);
    auto fresh = create("KARVO.Karvo1Ctrl.1");
    ASSERT_EQ(fresh.as<IPersistPropertyBag>()->Load(bare.get(), nullptr), S_OK);
    EXPECT_EQ(get(fresh.get(), karvo::dispidShadowLength).iVal, 5);
    EXPECT_EQ(this->text(fresh.get()), u"x");
}

} // namespace

// The small points of the interface contracts, as the OLE and Automation
// documentation gives them.
TEST_F(KarvoModule, AnswersTheInterfaceContracts)
{
    com::ControlHost host;
    ASSERT_EQ(host.create("KARVO.Karvo3Ctrl.1"), S_OK);
    ASSERT_EQ(host.initNew(), S_OK);
    struct Verb {
        LONG verb;
        HRESULT expected;
    };
    // The standard negative verbs all succeed; 1 and 42 are not verbs of this control and give the
    // success code OLEOBJ_S_INVALIDVERB; an unknown negative verb gives E_NOTIMPL.
    const Verb verbs[] = {
        {OLEIVERB_PRIMARY, S_OK},
        {OLEIVERB_SHOW, S_OK},
        {OLEIVERB_OPEN, S_OK},
        {OLEIVERB_HIDE, S_OK},
        {OLEIVERB_UIACTIVATE, S_OK},
        {OLEIVERB_INPLACEACTIVATE, S_OK},
        {OLEIVERB_DISCARDUNDOSTATE, S_OK},
        {1, OLEOBJ_S_INVALIDVERB},
        {42, OLEOBJ_S_INVALIDVERB},
        {-42, E_NOTIMPL},
    };
    for (const Verb& v : verbs)
        EXPECT_EQ(host.doVerb(v.verb), v.expected) << "verb " << v.verb;

    auto init = host.as<IPersistStreamInit>();
    ASSERT_TRUE(init);
    // The host has already initialised the control, so a second InitNew is refused.
    EXPECT_EQ(init->InitNew(), E_UNEXPECTED);

    auto d = host.as<IDispatch>();
    ASSERT_TRUE(d);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    com::Variant result;
    // Invoke accepts only IID_NULL as its riid.
    EXPECT_EQ(d->Invoke(DISPID_TEXT, IID_IUnknown, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
    EXPECT_EQ(d->Invoke(DISPID_TEXT, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    DISPID id = 0;
    OLECHAR name[] = u"Text";
    LPOLESTR names[] = {name};
    // Asking for zero names is an invalid argument; one name resolves to the stock Text
    // identifier.
    EXPECT_EQ(d->GetIDsOfNames(IID_NULL, names, 0, 0, &id), E_INVALIDARG);
    EXPECT_EQ(d->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, DISPID_TEXT);
}
