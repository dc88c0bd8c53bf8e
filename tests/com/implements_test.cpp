/*
 * Checks the implements template that gives a class its QueryInterface, reference count and module
 * count, along with the ComPtr and Variant wrappers that hold those references. Sample implements
 * two custom interfaces and an IDispatch-based one with an empty table. A global counter records
 * each destruction, so tests can see exactly when the last reference goes. Tests that read the
 * counter reset it first, because Sample objects from other tests also increment it.
 */
#include <gtest/gtest.h>

#include <com/dispatch.h>
#include <com/implements.h>
#include <com/ptr.h>
#include <com/variant.h>

namespace {

struct ISample : IUnknown {
    static constexpr IID iid = com::guid("D0A9C0E1-0000-4000-8000-000000000001");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE Value(LONG* out) = 0;
};
struct IOther : IUnknown {
    static constexpr IID iid = com::guid("D0A9C0E1-0000-4000-8000-000000000002");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE Twice(LONG* out) = 0;
};
COM_DISPINTERFACE(ISampleDisp, "D0A9C0E1-0000-4000-8000-000000000003");

// Incremented by every Sample destructor.
int destroyed = 0;

class Sample : public com::implements<Sample, ISample, IOther, com::dispatch<Sample, ISampleDisp>> {
public:
    explicit Sample(LONG v) : v_(v) {}
    ~Sample() override { ++destroyed; }
    HRESULT STDMETHODCALLTYPE Value(LONG* out) override
    {
        *out = v_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Twice(LONG* out) override
    {
        *out = 2 * v_;
        return S_OK;
    }
    // With an empty table the object answers IDispatch but has no members, so a VARIANT holding it
    // has no default value to convert.
    static com::DispTable dispatchTable() { return {}; }

private:
    LONG v_;
};

} // namespace

TEST(Implements, IdentityFromEveryInterface)
{
    auto s = com::make<Sample>(21);
    com::ComPtr<IUnknown> fromSample = s.as<ISample>().as<IUnknown>();
    com::ComPtr<IUnknown> fromOther = s.as<IOther>().as<IUnknown>();
    com::ComPtr<IUnknown> fromDisp = s.as<IDispatch>().as<IUnknown>();
    ASSERT_TRUE(fromSample);
    EXPECT_EQ(fromSample.get(), fromOther.get());
    EXPECT_EQ(fromSample.get(), fromDisp.get());
    LONG v = 0;
    s.as<IOther>()->Twice(&v);
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(s.as<ISampleDisp>());
}

TEST(Implements, NoInterfaceNullsTheOutPointer)
{
    auto s = com::make<Sample>(1);
    // A non-null sentinel shows that a failed QueryInterface writes nullptr to the out pointer.
    void* p = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(s->QueryInterface(IID_IClassFactory, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    // A null out pointer gives E_POINTER.
    EXPECT_EQ(s->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST(Implements, ReferenceCountsReturnToZero)
{
    destroyed = 0;
    // moduleCount rises by one while the object lives and returns to this value once it is
    // destroyed; in between, moduleCanUnloadNow reports S_FALSE.
    long before = com::moduleCount.load();
    {
        auto s = com::make<Sample>(1);
        EXPECT_EQ(com::moduleCount.load(), before + 1);
        EXPECT_EQ(com::moduleCanUnloadNow(), S_FALSE);
        ISample* raw = s.get();
        // make holds one reference, so AddRef returns 2 and Release brings the count back to 1.
        EXPECT_EQ(raw->AddRef(), 2u);
        EXPECT_EQ(raw->Release(), 1u);
        // A second interface pointer adds a reference, so the object lives until both pointers
        // leave the scope.
        com::ComPtr<IOther> other = s.as<IOther>();
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(com::moduleCount.load(), before);
}

TEST(ComPtr, CopyMoveAttachDetach)
{
    auto s = com::make<Sample>(3);
    com::ComPtr<ISample> a = s.as<ISample>();
    com::ComPtr<ISample> b = a;
    com::ComPtr<ISample> c = std::move(b);
    // The moved-from pointer is empty.
    EXPECT_FALSE(b);
    EXPECT_EQ(a, c);
    // detach hands out the raw reference and clears c; attach takes that reference into d, which
    // then points at the same object as a.
    ISample* raw = c.detach();
    auto d = com::ComPtr<ISample>::attach(raw);
    EXPECT_EQ(d.get(), a.get());
    com::ComPtr<ISample> e;
    EXPECT_EQ(s->QueryInterface(ISample::iid, e.put_void()), S_OK);
    EXPECT_TRUE(e);
}

TEST(Implements, VariantsHoldAndReleaseReferences)
{
    destroyed = 0;
    {
        auto s = com::make<Sample>(5);
        com::Variant a = com::Variant::dispatch(s.as<IDispatch>().get());
        com::Variant b = a; // VariantCopy adds a reference
        com::Variant c;
        // Changing to VT_UNKNOWN yields the object's IUnknown identity.
        ASSERT_EQ(VariantChangeType(&c, &b, 0, VT_UNKNOWN), S_OK);
        EXPECT_EQ(c.punkVal, s.as<IUnknown>().get());
        com::Variant n;
        EXPECT_EQ(VariantChangeType(&n, &a, 0, VT_I4), DISP_E_TYPEMISMATCH); // no default value
    }
    EXPECT_EQ(destroyed, 1);
}
