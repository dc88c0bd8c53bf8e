// Connection points as far as notifications need them: IPropertyNotifySink,
// IConnectionPointContainer::FindConnectionPoint, IConnectionPoint::Advise
// and Unadvise. Enumerations answer E_NOTIMPL.
#pragma once

#include <map>
#include <vector>

#include "com/implements.h"
#include "com/ptr.h"
#include "com/unknown.h"

struct IPropertyNotifySink : IUnknown {
    static constexpr IID iid = com::guid("9BFBBC02-EFF1-101A-84ED-00AA00341D07");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE OnChanged(DISPID dispID) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID dispID) = 0; // S_FALSE refuses

protected:
    ~IPropertyNotifySink() = default;
};

struct IConnectionPointContainer;

struct CONNECTDATA {
    IUnknown* pUnk;
    DWORD dwCookie;
};

struct IEnumConnections : IUnknown {
    static constexpr IID iid = com::guid("B196B287-BAB4-101A-B69C-00AA00341D07");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG cConnections, CONNECTDATA* rgcd, ULONG* pcFetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG cConnections) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumConnections** ppEnum) = 0;

protected:
    ~IEnumConnections() = default;
};

struct IConnectionPoint : IUnknown {
    static constexpr IID iid = com::guid("B196B286-BAB4-101A-B69C-00AA00341D07");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* pIID) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** ppCPC) = 0;
    virtual HRESULT STDMETHODCALLTYPE Advise(IUnknown* pUnkSink, DWORD* pdwCookie) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unadvise(DWORD dwCookie) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** ppEnum) = 0;

protected:
    ~IConnectionPoint() = default;
};

struct IEnumConnectionPoints : IUnknown {
    static constexpr IID iid = com::guid("B196B285-BAB4-101A-B69C-00AA00341D07");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG cConnections, IConnectionPoint** ppCP, ULONG* pcFetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG cConnections) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints** ppEnum) = 0;

protected:
    ~IEnumConnectionPoints() = default;
};

struct IConnectionPointContainer : IUnknown {
    static constexpr IID iid = com::guid("B196B284-BAB4-101A-B69C-00AA00341D07");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** ppEnum) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

constexpr IID IID_IPropertyNotifySink = IPropertyNotifySink::iid;
constexpr IID IID_IConnectionPoint = IConnectionPoint::iid;
constexpr IID IID_IConnectionPointContainer = IConnectionPointContainer::iid;

namespace com {

// One connection point for interface `iid`, owned by an object that
// implements IConnectionPointContainer. The owner passes itself (not
// AddRef'd: the point lives inside the owner) and calls detach() when it is
// destroyed, so a client still holding the point gets E_UNEXPECTED.
class ConnectionPoint final : public implements<ConnectionPoint, IConnectionPoint> {
public:
    static constexpr bool countsInModule = false; // an internal of its owner
    ConnectionPoint(const IID& iid, IConnectionPointContainer* owner) : iid_(iid), owner_(owner) {}
    void detach()
    {
        owner_ = nullptr;
        sinks_.clear();
    }

    // The sinks at this moment (a sink may unadvise while being called).
    std::vector<ComPtr<IUnknown>> sinks() const;
    template <class I, class F>
    void forEach(F&& f) const
    {
        for (auto& s : sinks())
            f(static_cast<I*>(s.get()));
    }
    bool empty() const { return sinks_.empty(); }

    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* pIID) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD dwCookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** ppEnum) override;

private:
    IID iid_;
    IConnectionPointContainer* owner_;
    std::map<DWORD, ComPtr<IUnknown>> sinks_; // holds the interface `iid_` of each sink
    DWORD next_ = 1;
};

// OnChanged to every IPropertyNotifySink of `cp`.
void notifyChanged(ConnectionPoint& cp, DISPID id);
// OnRequestEdit to every sink: false when one answers S_FALSE.
bool requestEdit(ConnectionPoint& cp, DISPID id);

// Client side: Advise `sink` on the point for `iid` of `source`.
HRESULT advise(IUnknown* source, const IID& iid, IUnknown* sink, DWORD* cookie);
HRESULT unadvise(IUnknown* source, const IID& iid, DWORD cookie);

} // namespace com
