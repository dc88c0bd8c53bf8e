/*
 * Keeps one process-wide property-frame handler behind a mutex and turns OleCreatePropertyFrame
 * into a forwarder to it. The file also has helpers that read a client site's ambient properties
 * through IDispatch. setPropertyFrameHandler swaps a handler in. OleCreatePropertyFrame copies the
 * handler out under the lock, packs caption, objects, pages and locale into a
 * PropertyFrameRequest, and calls the copy with the lock released. readAmbients calls readAmbient
 * once per ambient id and keeps only the values that both read and convert.
 */
#include "com/control.h"

#include <mutex>

#include "com/dispatch.h"
#include "com/variant.h"

namespace {
// Function-local statics are built on first use, so the forwarder and the setter share one mutex
// and one handler whatever order they run in.
std::mutex& frameMutex()
{
    static std::mutex m;
    return m;
}
com::PropertyFrameHandler& frameHandler()
{
    static com::PropertyFrameHandler h;
    return h;
}
} // namespace

COM_API HRESULT OleCreatePropertyFrame(HWND, UINT, UINT, LPCOLESTR caption, ULONG cObjects, IUnknown** objects,
                                       ULONG cPages, CLSID* pages, LCID lcid, DWORD, void*)
{
    // A zero count with a null array is accepted; assign then copies an empty range.
    if ((cObjects && !objects) || (cPages && !pages))
        return E_POINTER;
    // The handler is copied while the lock is held and called after the lock is released. The
    // handler can then run, or even replace itself through setPropertyFrameHandler, without
    // deadlocking on the mutex.
    com::PropertyFrameHandler handler;
    {
        std::lock_guard<std::mutex> g(frameMutex());
        handler = frameHandler();
    }
    // A handler that tests false means none is installed, which is reported as E_NOTIMPL.
    if (!handler)
        return E_NOTIMPL;
    com::PropertyFrameRequest r;
    if (caption)
        r.caption = caption;
    r.objects.assign(objects, objects + cObjects);
    r.pages.assign(pages, pages + cPages);
    r.lcid = lcid;
    return handler(r);
}

namespace com {

PropertyFrameHandler setPropertyFrameHandler(PropertyFrameHandler handler)
{
    std::lock_guard<std::mutex> g(frameMutex());
    // After the swap the previous handler sits in the parameter, so the caller gets it back and
    // can restore it later.
    std::swap(frameHandler(), handler);
    return handler;
}

HRESULT readAmbient(IOleClientSite* site, DISPID id, VARIANT* out)
{
    if (!out)
        return E_POINTER;
    // out is initialised before any failure check, so the caller can always clear it.
    VariantInit(out);
    if (!site)
        return E_NOINTERFACE;
    ComPtr<IDispatch> d;
    HRESULT hr = site->QueryInterface(IID_IDispatch, d.put_void());
    if (FAILED(hr))
        return hr;
    // A property get takes no arguments, so an empty DISPPARAMS is passed.
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    return d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, out, nullptr, nullptr);
}

AmbientValues readAmbients(IOleClientSite* site)
{
    AmbientValues a;
    if (!site)
        return a;
    Variant v;
    // readAmbient initialises its out-variant: clear what the last read left.
    auto read = [&](DISPID id) {
        v.clear();
        return readAmbient(site, id, &v);
    };
    // Each colour is converted in place to VT_I4 and read through ulVal, which shares the same 32
    // bits. A failed read or conversion leaves the default in a.
    if (SUCCEEDED(read(DISPID_AMBIENT_BACKCOLOR)) && SUCCEEDED(VariantChangeType(&v, &v, 0, VT_I4)))
        a.backColor = v.ulVal;
    if (SUCCEEDED(read(DISPID_AMBIENT_FORECOLOR)) && SUCCEEDED(VariantChangeType(&v, &v, 0, VT_I4)))
        a.foreColor = v.ulVal;
    // The font is accepted whether the site returns it as VT_DISPATCH or VT_UNKNOWN, since both
    // are read through punkVal.
    if (SUCCEEDED(read(DISPID_AMBIENT_FONT)) && (v.vt == VT_DISPATCH || v.vt == VT_UNKNOWN) && v.punkVal)
        a.font = ComPtr<IUnknown>(v.punkVal);
    if (SUCCEEDED(read(DISPID_AMBIENT_USERMODE)) && SUCCEEDED(VariantChangeType(&v, &v, 0, VT_BOOL)))
        a.userMode = v.boolVal != 0;
    if (SUCCEEDED(read(DISPID_AMBIENT_LOCALEID)) && SUCCEEDED(VariantChangeType(&v, &v, 0, VT_I4)))
        a.localeId = v.ulVal;
    // The display name is taken only when the site returns a BSTR; no conversion is attempted.
    if (SUCCEEDED(read(DISPID_AMBIENT_DISPLAYNAME)) && v.vt == VT_BSTR)
        a.displayName = view(v.bstrVal);
    v.clear();
    return a;
}

} // namespace com
