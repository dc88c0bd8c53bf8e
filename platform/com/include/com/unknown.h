// IUnknown, IClassFactory and IDispatch: abstract classes whose virtual
// methods are exactly the documented ones in the documented order, with no
// virtual destructor. Each interface carries its identifier as `iid` and its
// parent as `Base` (used by com::implements to answer QueryInterface for the
// parent's identifier too); neither changes the object layout.
#pragma once

#include "com/types.h"

struct ITypeInfo; // not provided: GetTypeInfo answers E_NOTIMPL (see README)

struct IUnknown {
    static constexpr IID iid = com::guid("00000000-0000-0000-C000-000000000046");
    using Base = void;
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE Release() = 0;

protected:
    ~IUnknown() = default;
};

struct IClassFactory : IUnknown {
    static constexpr IID iid = com::guid("00000001-0000-0000-C000-000000000046");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
    virtual HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) = 0;

protected:
    ~IClassFactory() = default;
};

struct IDispatch : IUnknown {
    static constexpr IID iid = com::guid("00020400-0000-0000-C000-000000000046");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                                    DISPID* rgDispId) = 0;
    virtual HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                             DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                             UINT* puArgErr) = 0;

protected:
    ~IDispatch() = default;
};

constexpr IID IID_IUnknown = IUnknown::iid;
constexpr IID IID_IClassFactory = IClassFactory::iid;
constexpr IID IID_IDispatch = IDispatch::iid;
constexpr IID IID_NULL = GUID_NULL;

// Declares a dispatch-only interface (a dispinterface of a type library): an
// IDispatch with its own identifier, so QueryInterface can answer for it.
//   COM_DISPINTERFACE(_DKarvo4, "6C3C8841-1F8C-4329-BF5D-4662BCBD4DAA");
#define COM_DISPINTERFACE(Name, iidText)                                                                               \
    struct Name : IDispatch {                                                                                          \
        static constexpr IID iid = com::guid(iidText);                                                                 \
        using Base = IDispatch;                                                                                        \
                                                                                                                       \
    protected:                                                                                                         \
        ~Name() = default;                                                                                             \
    }

namespace com {
template <class I>
constexpr const IID& iidOf()
{
    return I::iid;
}
} // namespace com
