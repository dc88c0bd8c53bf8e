/*
 * ConnectionPoint keeps its sinks in a map keyed by cookie, each stored as the interface it was
 * queried for at Advise. notifyChanged and requestEdit reach them through forEach. The free
 * functions advise and unadvise find a source's connection point through IConnectionPointContainer
 * and forward to it.
 */
#include "com/connection.h"

namespace com {

// Returns a copy of the current sinks, so a later Advise or Unadvise does not change a list the
// caller is walking.
std::vector<ComPtr<IUnknown>> ConnectionPoint::sinks() const
{
    std::vector<ComPtr<IUnknown>> r;
    r.reserve(sinks_.size());
    for (const auto& kv : sinks_)
        r.push_back(kv.second);
    return r;
}

HRESULT STDMETHODCALLTYPE ConnectionPoint::GetConnectionInterface(IID* pIID)
{
    if (!pIID)
        return E_POINTER;
    *pIID = iid_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** ppCPC)
{
    if (!ppCPC)
        return E_POINTER;
    *ppCPC = owner_;
    // With no owner the out-pointer is already null when E_UNEXPECTED is returned.
    if (!owner_)
        return E_UNEXPECTED;
    owner_->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie)
{
    if (!cookie)
        return E_POINTER;
    *cookie = 0;
    if (!sink)
        return E_POINTER;
    if (!owner_)
        return E_UNEXPECTED;
    ComPtr<IUnknown> typed;
    // The sink must answer for this connection's own interface, and the typed pointer is what gets
    // stored.
    if (FAILED(sink->QueryInterface(iid_, typed.put_void())) || !typed)
        return CONNECT_E_CANNOTCONNECT;
    *cookie = next_++;
    sinks_[*cookie] = typed;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ConnectionPoint::Unadvise(DWORD cookie)
{
    // An unknown or already removed cookie gives CONNECT_E_NOCONNECTION.
    return sinks_.erase(cookie) ? S_OK : CONNECT_E_NOCONNECTION;
}

HRESULT STDMETHODCALLTYPE ConnectionPoint::EnumConnections(IEnumConnections** ppEnum)
{
    if (ppEnum)
        *ppEnum = nullptr;
    return E_NOTIMPL;
}

void notifyChanged(ConnectionPoint& cp, DISPID id)
{
    cp.forEach<IPropertyNotifySink>([&](IPropertyNotifySink* s) { s->OnChanged(id); });
}

bool requestEdit(ConnectionPoint& cp, DISPID id)
{
    bool ok = true;
    cp.forEach<IPropertyNotifySink>([&](IPropertyNotifySink* s) {
        // Every sink is asked, even after one refuses. Only S_FALSE vetoes, and any other result
        // counts as consent.
        if (s->OnRequestEdit(id) == S_FALSE)
            ok = false;
    });
    return ok;
}

namespace {

// The source's connection point for `iid`.
HRESULT connectionPointOf(IUnknown* source, const IID& iid, ComPtr<IConnectionPoint>& cp)
{
    if (!source)
        return E_POINTER;
    ComPtr<IConnectionPointContainer> cpc;
    HRESULT hr = source->QueryInterface(IID_IConnectionPointContainer, cpc.put_void());
    if (FAILED(hr))
        return hr;
    // FindConnectionPoint's result is passed on unchanged.
    return cpc->FindConnectionPoint(iid, cp.put());
}

} // namespace

HRESULT advise(IUnknown* source, const IID& iid, IUnknown* sink, DWORD* cookie)
{
    ComPtr<IConnectionPoint> cp;
    const HRESULT hr = connectionPointOf(source, iid, cp);
    return FAILED(hr) ? hr : cp->Advise(sink, cookie);
}

HRESULT unadvise(IUnknown* source, const IID& iid, DWORD cookie)
{
    ComPtr<IConnectionPoint> cp;
    const HRESULT hr = connectionPointOf(source, iid, cp);
    return FAILED(hr) ? hr : cp->Unadvise(cookie);
}

} // namespace com
