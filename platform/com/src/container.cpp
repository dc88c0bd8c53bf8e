/*
 * ControlSite is the site a hosted control talks to. It answers ambient properties from its
 * AmbientValues through a dispatch table and forwards view changes, property changes and edit
 * requests to callbacks. ControlHost holds one control at a time. create or attach takes the
 * control, and a later initNew, load or loadBag connects the site, unless
 * OLEMISC_SETCLIENTSITEFIRST made attach do that first. The siteSet_ and connected_ flags make
 * connectSite do each step once and tell close what to undo.
 */
#include "com/container.h"

#include "com/activation.h"
#include "com/stream.h"

namespace com {

// ------------------------------------------------------------ ControlSite

HRESULT STDMETHODCALLTYPE ControlSite::GetMoniker(DWORD, DWORD, IMoniker** pp)
{
    if (pp)
        *pp = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE ControlSite::GetContainer(IOleContainer** pp)
{
    if (pp)
        *pp = nullptr;
    // The site offers no container object.
    return E_NOINTERFACE;
}

void STDMETHODCALLTYPE ControlSite::OnViewChange(DWORD, LONG)
{
    if (onViewChange)
        onViewChange();
}

HRESULT STDMETHODCALLTYPE ControlSite::OnChanged(DISPID id)
{
    if (onPropertyChange)
        onPropertyChange(id);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ControlSite::OnRequestEdit(DISPID id)
{
    // With no callback every edit is allowed; a callback returning false vetoes with S_FALSE.
    return (!onRequestEdit || onRequestEdit(id)) ? S_OK : S_FALSE;
}

HRESULT ControlSite::getBackColor(OLE_COLOR* out)
{
    *out = ambient_.backColor;
    return S_OK;
}
HRESULT ControlSite::getForeColor(OLE_COLOR* out)
{
    *out = ambient_.foreColor;
    return S_OK;
}
HRESULT ControlSite::getFont(IDispatch** out)
{
    *out = nullptr;
    // With no font set the member reports as absent.
    if (!ambient_.font)
        return DISP_E_MEMBERNOTFOUND; // the control takes its default font
    return ambient_.font->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out));
}
HRESULT ControlSite::getUserMode(VARIANT_BOOL* out)
{
    *out = ambient_.userMode ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}
HRESULT ControlSite::getLocaleId(LONG* out)
{
    *out = static_cast<LONG>(ambient_.localeId);
    return S_OK;
}
HRESULT ControlSite::getDisplayName(BSTR* out)
{
    *out = allocBstr(std::u16string_view(ambient_.displayName));
    // A null result means the allocation failed.
    return *out ? S_OK : E_OUTOFMEMORY;
}

DispTable ControlSite::dispatchTable()
{
    using D = disp<ControlSite>;
    // Built once. Each entry binds a DISPID and a name to a getter, and UserMode declares VT_BOOL
    // explicitly.
    static const DispEntry table[] = {
        D::property<&ControlSite::getBackColor>(DISPID_AMBIENT_BACKCOLOR, u"BackColor"),
        D::property<&ControlSite::getForeColor>(DISPID_AMBIENT_FORECOLOR, u"ForeColor"),
        D::property<&ControlSite::getFont>(DISPID_AMBIENT_FONT, u"Font"),
        D::property<&ControlSite::getUserMode>(DISPID_AMBIENT_USERMODE, u"UserMode", VT_BOOL),
        D::property<&ControlSite::getLocaleId>(DISPID_AMBIENT_LOCALEID, u"LocaleID"),
        D::property<&ControlSite::getDisplayName>(DISPID_AMBIENT_DISPLAYNAME, u"DisplayName"),
    };
    return table;
}

// ------------------------------------------------------------ ControlHost

ControlHost::ControlHost(AmbientValues ambient) : site_(make<ControlSite>(std::move(ambient)))
{
    // The site's callbacks capture `this`; the destructor clears them because the
    // reference-counted site can outlive the host.
    site_->onViewChange = [this] {
        if (onViewChange)
            onViewChange();
    };
    site_->onPropertyChange = [this](DISPID id) {
        if (onPropertyChange)
            onPropertyChange(id);
    };
    // A host without onRequestEdit allows every edit.
    site_->onRequestEdit = [this](DISPID id) { return !onRequestEdit || onRequestEdit(id); };
}

ControlHost::~ControlHost()
{
    close();
    site_->onViewChange = nullptr;
    site_->onPropertyChange = nullptr;
    site_->onRequestEdit = nullptr;
}

HRESULT ControlHost::create(REFCLSID clsid)
{
    close();
    ComPtr<IUnknown> obj;
    // Only in-process servers are tried, and the object is asked for IUnknown so that attach can
    // query it further.
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, obj.put_void());
    if (FAILED(hr))
        return hr;
    return attach(obj.get());
}

HRESULT ControlHost::create(std::string_view progId)
{
    CLSID clsid;
    HRESULT hr = clsidFromProgId(progId, &clsid);
    if (FAILED(hr))
        return hr;
    return create(clsid);
}

HRESULT ControlHost::attach(IUnknown* control)
{
    // Any control held before is closed first, even when the new pointer is null.
    close();
    if (!control)
        return E_POINTER;
    obj_ = ComPtr<IUnknown>(control);
    // Reset before the query, so a control without IOleObject keeps misc_ at 0.
    misc_ = 0;
    if (auto ole = obj_.as<IOleObject>()) {
        ole->GetMiscStatus(DVASPECT_CONTENT, &misc_);
        // Controls that want their site first get it here, before any persistence call.
        if (misc_ & OLEMISC_SETCLIENTSITEFIRST)
            return connectSite();
    }
    return S_OK;
}

HRESULT ControlHost::connectSite()
{
    if (!obj_)
        return E_UNEXPECTED;
    if (!siteSet_) {
        if (auto ole = obj_.as<IOleObject>()) {
            HRESULT hr = ole->SetClientSite(site_.get());
            if (FAILED(hr))
                return hr;
        }
        // Set even when the control has no IOleObject, so the query is not repeated.
        siteSet_ = true;
    }
    if (!connected_) {
        if (auto view = obj_.as<IViewObject>())
            view->SetAdvise(DVASPECT_CONTENT, 0, site_.get());
        // The sink passed on is the IPropertyNotifySink part of the site, the interface this
        // connection is for.
        IUnknown* sink = static_cast<IPropertyNotifySink*>(site_.get());
        // A control without property notifications is still hosted. Cookie 0 then tells close
        // there is nothing to unadvise.
        if (FAILED(advise(obj_.get(), IID_IPropertyNotifySink, sink, &notifyCookie_)))
            notifyCookie_ = 0;
        connected_ = true;
    }
    return S_OK;
}

HRESULT ControlHost::initNew()
{
    if (!obj_)
        return E_UNEXPECTED;
    HRESULT hr = E_NOINTERFACE;
    // IPersistStreamInit is preferred, and the property bag is used only without it.
    if (auto p = obj_.as<IPersistStreamInit>())
        hr = p->InitNew();
    else if (auto b = obj_.as<IPersistPropertyBag>())
        hr = b->InitNew();
    if (FAILED(hr))
        return hr;
    return connectSite();
}

HRESULT ControlHost::load(IStream* stream)
{
    if (!obj_)
        return E_UNEXPECTED;
    HRESULT hr = E_NOINTERFACE;
    // IPersistStreamInit is preferred over IPersistStream.
    if (auto p = obj_.as<IPersistStreamInit>())
        hr = p->Load(stream);
    else if (auto q = obj_.as<IPersistStream>())
        hr = q->Load(stream);
    if (FAILED(hr))
        return hr;
    return connectSite();
}

// Wraps the bytes in a memory stream and loads from it.
HRESULT ControlHost::load(const std::vector<std::uint8_t>& state) { return load(memoryStream(state).get()); }

HRESULT ControlHost::loadBag(IPropertyBag* bag)
{
    if (!obj_)
        return E_UNEXPECTED;
    auto p = obj_.as<IPersistPropertyBag>();
    if (!p)
        return E_NOINTERFACE;
    HRESULT hr = p->Load(bag, nullptr);
    if (FAILED(hr))
        return hr;
    return connectSite();
}

HRESULT ControlHost::save(IStream* stream, bool clearDirty)
{
    if (!obj_)
        return E_UNEXPECTED;
    // Uses the same order of preference as load.
    if (auto p = obj_.as<IPersistStreamInit>())
        return p->Save(stream, clearDirty);
    if (auto q = obj_.as<IPersistStream>())
        return q->Save(stream, clearDirty);
    return E_NOINTERFACE;
}

HRESULT ControlHost::save(std::vector<std::uint8_t>& state, bool clearDirty)
{
    auto s = memoryStream();
    HRESULT hr = save(s.get(), clearDirty);
    // On failure `state` is left as it was.
    if (SUCCEEDED(hr))
        state = streamBytes(s.get());
    return hr;
}

HRESULT ControlHost::saveBag(IPropertyBag* bag, bool clearDirty)
{
    if (!obj_)
        return E_UNEXPECTED;
    auto p = obj_.as<IPersistPropertyBag>();
    if (!p)
        return E_NOINTERFACE;
    // TRUE asks the control to save all its properties.
    return p->Save(bag, clearDirty, TRUE);
}

bool ControlHost::isDirty() const
{
    // Only the stream interfaces are asked, so a control that persists only to a property bag
    // reports false.
    if (auto p = obj_.as<IPersistStreamInit>())
        return p->IsDirty() == S_OK;
    if (auto q = obj_.as<IPersistStream>())
        return q->IsDirty() == S_OK;
    return false;
}

HRESULT ControlHost::draw(DRAWSURFACE& surface, const RECT& bounds)
{
    if (!obj_)
        return E_UNEXPECTED;
    auto view = obj_.as<IViewObject>();
    if (!view)
        return E_NOINTERFACE;
    RECTL b = bounds;
    // Index -1 asks for the whole object; the surface is passed where a device context goes.
    return view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, &surface, &b, nullptr, nullptr, 0);
}

HRESULT ControlHost::doVerb(LONG verb)
{
    if (!obj_)
        return E_UNEXPECTED;
    auto ole = obj_.as<IOleObject>();
    if (!ole)
        return E_NOINTERFACE;
    // The site is passed as the active site for the verb.
    return ole->DoVerb(verb, nullptr, site_.get(), 0, nullptr, nullptr);
}

HRESULT ControlHost::setExtent(SIZEL himetric)
{
    auto ole = obj_.as<IOleObject>();
    // A missing control gives E_UNEXPECTED, and a control without the interface gives
    // E_NOINTERFACE.
    if (!ole)
        return obj_ ? E_NOINTERFACE : E_UNEXPECTED;
    return ole->SetExtent(DVASPECT_CONTENT, &himetric);
}

HRESULT ControlHost::extent(SIZEL* himetric) const
{
    auto ole = obj_.as<IOleObject>();
    if (!ole)
        return obj_ ? E_NOINTERFACE : E_UNEXPECTED;
    return ole->GetExtent(DVASPECT_CONTENT, himetric);
}

HRESULT ControlHost::get(DISPID id, VARIANT* result) const
{
    auto d = obj_.as<IDispatch>();
    if (!d)
        return obj_ ? E_NOINTERFACE : E_UNEXPECTED;
    return getProperty(d.get(), id, result);
}

HRESULT ControlHost::put(DISPID id, const VARIANT& value)
{
    auto d = obj_.as<IDispatch>();
    if (!d)
        return obj_ ? E_NOINTERFACE : E_UNEXPECTED;
    return putProperty(d.get(), id, value);
}

HRESULT ControlHost::call(DISPID id, std::initializer_list<Variant> args, VARIANT* result)
{
    auto d = obj_.as<IDispatch>();
    if (!d)
        return obj_ ? E_NOINTERFACE : E_UNEXPECTED;
    return callMethod(d.get(), id, args, result);
}

void ControlHost::setAmbient(const AmbientValues& ambient)
{
    site_->ambient() = ambient;
    // DISPID_UNKNOWN tells the control that any ambient property may have changed.
    if (auto c = obj_.as<IOleControl>())
        c->OnAmbientPropertyChange(DISPID_UNKNOWN);
}

void ControlHost::close()
{
    if (!obj_)
        return;
    // obj_ is emptied before teardown starts, so a nested call to close returns at once.
    ComPtr<IUnknown> obj = std::move(obj_);
    if (connected_) {
        // Unadvise is called only if advise handed out a cookie.
        if (notifyCookie_)
            unadvise(obj.get(), IID_IPropertyNotifySink, notifyCookie_);
        if (auto view = obj.as<IViewObject>())
            view->SetAdvise(DVASPECT_CONTENT, 0, nullptr);
    }
    if (auto ole = obj.as<IOleObject>()) {
        // The control is closed without saving, and its site is detached only if one was set.
        ole->Close(OLECLOSE_NOSAVE);
        if (siteSet_)
            ole->SetClientSite(nullptr);
    }
    // The flags are reset so that the next control starts from a clean state.
    notifyCookie_ = 0;
    connected_ = false;
    siteSet_ = false;
    misc_ = 0;
}

} // namespace com
