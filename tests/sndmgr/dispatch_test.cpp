// The component as a client written from the public COM documentation sees
// it: class by program identifier, IDispatch with DISPIDs, the dual vtable.
#include "component.h"

#include "com/bstr.h"
#include "com/variant.h"

#include <cstring>

namespace {

class Dispatch : public ComponentTest {
protected:
    // Every test here plays to a raw file through the disk audio driver, so a play can succeed
    // without a real sound device.
    Dispatch() { testmedia::useDiskAudio(dir / "heard.raw"); }

    // Takes the route of a client that has no headers: it looks the class up by program
    // identifier, then asks for plain IDispatch. A failure at either step is recorded and an empty
    // pointer is returned.
    com::ComPtr<IDispatch> createDispatch()
    {
        CLSID clsid{};
        EXPECT_EQ(CLSIDFromProgID(u"OrvSoundMgr.OrvSndMgr", &clsid), S_OK);
        com::ComPtr<IDispatch> object;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.put_void()), S_OK);
        return object;
    }
};

TEST_F(Dispatch, NamesMapToTheirDispatchIdentifiers)
{
    auto object = createDispatch();
    const struct {
        const char16_t* name;
        DISPID id;
    } members[] = {
        {u"IsSoundCard", 0x60030000},  {u"PlayMidiFile", 0x60030001}, {u"PlayWaveFile", 0x60030002},
        {u"StopMidiFile", 0x60030003}, {u"StopWaveFile", 0x60030004}, {u"stopall", 0x60030005},
    };
    // Each name is copied into a writable buffer because GetIDsOfNames takes non-const LPOLESTR
    // pointers. The lookup must ignore case: the member listed as StopAll in the type library is
    // asked for here as "stopall" and must still give 0x60030005.
    for (const auto& m : members) {
        std::u16string name(m.name);
        LPOLESTR names[] = {name.data()};
        DISPID id = 0;
        EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0x0409, &id), S_OK);
        EXPECT_EQ(id, m.id);
    }
    // A name the interface does not have must fail with DISP_E_UNKNOWNNAME rather than return some
    // identifier.
    std::u16string unknown(u"PlayCdTrack");
    LPOLESTR names[] = {unknown.data()};
    DISPID id = 0;
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0x0409, &id), DISP_E_UNKNOWNNAME);
}

TEST_F(Dispatch, PlayWaveFileByItsDispatchIdentifier)
{
    testmedia::writeWave(dir / "tone.wav", 3000, 5);
    auto object = createDispatch();

    // The argument is a real BSTR from SysAllocString, owned by the caller and freed only after
    // Invoke has returned.
    BSTR name = SysAllocString(com::fromUtf8((dir / "tone.wav").string()).c_str());
    VARIANTARG arg;
    VariantInit(&arg);
    arg.vt = VT_BSTR;
    arg.bstrVal = name;
    // The fields are rgvarg, rgdispidNamedArgs, cArgs and cNamedArgs: one positional argument and
    // no named ones.
    DISPPARAMS params{&arg, nullptr, 1, 0};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception{};
    UINT argError = 0;
    EXPECT_EQ(object->Invoke(0x60030002, IID_NULL, 0x0409, DISPATCH_METHOD, &params, &result, &exception, &argError),
              S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, VARIANT_TRUE);
    // An open "sound" alias confirms playback beyond the returned True.
    EXPECT_TRUE(aliasOpen("sound"));
    SysFreeString(name);
}

TEST_F(Dispatch, IsSoundCardAnswersAMethodCallAndAPropertyGet)
{
    auto object = createDispatch();
    // IsSoundCard must answer whether it is invoked as a method, read as a property, or called
    // with both flags set.
    for (WORD flags :
         {WORD(DISPATCH_METHOD), WORD(DISPATCH_PROPERTYGET), WORD(DISPATCH_METHOD | DISPATCH_PROPERTYGET)}) {
        SCOPED_TRACE(flags);
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        VARIANT result;
        VariantInit(&result);
        // Null EXCEPINFO and argument-error pointers are passed, so the call must succeed without
        // them.
        ASSERT_EQ(object->Invoke(0x60030000, IID_NULL, 0x0409, flags, &none, &result, nullptr, nullptr), S_OK);
        EXPECT_EQ(result.vt, VT_BOOL);
        EXPECT_EQ(result.boolVal, VARIANT_TRUE);
    }
}

TEST_F(Dispatch, BadCallsAreRefusedWithThePlatformsCodes)
{
    auto object = createDispatch();
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    // PlayWaveFile without its file name is a wrong argument count. 0x60030006 is one past the
    // last member, and StopAll (0x60030005) has no property to put, so both of those count as
    // members not found.
    EXPECT_EQ(object->Invoke(0x60030002, IID_NULL, 0x0409, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(object->Invoke(0x60030006, IID_NULL, 0x0409, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(object->Invoke(0x60030005, IID_NULL, 0x0409, DISPATCH_PROPERTYPUT, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
}

TEST_F(Dispatch, TheDualInterfaceSharesOneIdentity)
{
    auto object = createDispatch();
    com::ComPtr<_OrvSndMgr> dual;
    // By the COM identity rule, IUnknown queried through either interface must give the same
    // pointer.
    ASSERT_EQ(object->QueryInterface(_OrvSndMgr::iid, dual.put_void()), S_OK);
    com::ComPtr<IUnknown> fromDispatch, fromDual;
    ASSERT_EQ(object->QueryInterface(IID_IUnknown, fromDispatch.put_void()), S_OK);
    ASSERT_EQ(dual->QueryInterface(IID_IUnknown, fromDual.put_void()), S_OK);
    EXPECT_EQ(fromDispatch.get(), fromDual.get());

    // The out pointer starts non-null so the test can see that a refused QueryInterface sets it to
    // null.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(object->QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

TEST_F(Dispatch, TheSixMethodsFollowTheSevenOfIDispatchInTheVtable)
{
    testmedia::writeWave(dir / "tone.wav", 3000, 5);
    // createManager gives the dual interface itself. Its vtable holds three IUnknown and four
    // IDispatch slots (0–6), then the six methods in declaration order: IsSoundCard 7,
    // PlayMidiFile 8, PlayWaveFile 9, StopMidiFile 10, StopWaveFile 11.
    auto object = createManager();
    // Called by slot number, as a client compiled from the type library would.
    void** vtable = *reinterpret_cast<void***>(object.get());
    using IsSoundCardSlot = HRESULT (*)(void*, VARIANT_BOOL*);
    using PlaySlot = HRESULT (*)(void*, BSTR, VARIANT_BOOL*);
    using StopSlot = HRESULT (*)(void*);

    VARIANT_BOOL card = 0;
    // The object pointer is passed explicitly as the first argument of each slot function.
    EXPECT_EQ(reinterpret_cast<IsSoundCardSlot>(vtable[7])(object.get(), &card), S_OK);
    EXPECT_EQ(card, VARIANT_TRUE);

    com::Bstr name(com::fromUtf8((dir / "tone.wav").string()));
    VARIANT_BOOL played = 0;
    EXPECT_EQ(reinterpret_cast<PlaySlot>(vtable[9])(object.get(), name.get(), &played), S_OK);
    EXPECT_EQ(played, VARIANT_TRUE);
    EXPECT_TRUE(aliasOpen("sound"));

    EXPECT_EQ(reinterpret_cast<StopSlot>(vtable[11])(object.get()), S_OK); // StopWaveFile
    // Slot 11 closed the wave device, so the alias is gone.
    EXPECT_FALSE(aliasOpen("sound"));
}

} // namespace
