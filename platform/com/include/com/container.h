// The container side of a control, for hosts (the program's windows, the
// control test container): a client site that answers the ambient
// properties and hears view and property changes, and ControlHost, which
// creates a control by class or program identifier, initialises it new or
// from stored state, saves it, draws it onto a DRAWSURFACE, runs verbs and
// calls it by DISPID.
//
//   com::ControlHost host;                 // ambient values: host.setAmbient(...)
//   host.onViewChange = [&] { widget->update(); };
//   host.create(CLSID_Karvo4);             // or host.create("KARVO.Karvo4Ctrl.1")
//   host.load(storedBytes);                // or host.initNew()
//   host.put(DISPID_FORECOLOR, com::Variant::i4(192));
//   DRAWSURFACE s = com::surfaceOf(img.bits(), img.width(), img.height(), img.bytesPerLine());
//   host.draw(s, RECT{0, 0, 157, 44});
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "com/connection.h"
#include "com/control.h"
#include "com/dispatch.h"
#include "com/implements.h"
#include "com/persist.h"
#include "com/variant.h"

namespace com {

class ControlSite final : public implements<ControlSite, IOleClientSite, dispatch<ControlSite, IDispatch>, IAdviseSink,
                                            IPropertyNotifySink> {
public:
    static constexpr bool countsInModule = false;
    explicit ControlSite(AmbientValues ambient = {}) : ambient_(std::move(ambient)) {}

    AmbientValues& ambient() { return ambient_; }
    std::function<void()> onViewChange;
    std::function<void(DISPID)> onPropertyChange;
    std::function<bool(DISPID)> onRequestEdit; // false refuses; none: allowed

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** pp) override;
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** pp) override;
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }
    // IAdviseSink
    void STDMETHODCALLTYPE OnDataChange(FORMATETC*, STGMEDIUM*) override {}
    void STDMETHODCALLTYPE OnViewChange(DWORD, LONG) override;
    void STDMETHODCALLTYPE OnRename(IMoniker*) override {}
    void STDMETHODCALLTYPE OnSave() override {}
    void STDMETHODCALLTYPE OnClose() override {}
    // IPropertyNotifySink
    HRESULT STDMETHODCALLTYPE OnChanged(DISPID id) override;
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID id) override;

    // Ambient properties, by dispatch
    HRESULT getBackColor(OLE_COLOR* out);
    HRESULT getForeColor(OLE_COLOR* out);
    HRESULT getFont(IDispatch** out);
    HRESULT getUserMode(VARIANT_BOOL* out);
    HRESULT getLocaleId(LONG* out);
    HRESULT getDisplayName(BSTR* out);
    static DispTable dispatchTable();

private:
    AmbientValues ambient_;
};

class ControlHost {
public:
    explicit ControlHost(AmbientValues ambient = {});
    ~ControlHost();
    ControlHost(const ControlHost&) = delete;
    ControlHost& operator=(const ControlHost&) = delete;

    std::function<void()> onViewChange;           // the control must be painted again
    std::function<void(DISPID)> onPropertyChange; // a property changed (bindable)
    std::function<bool(DISPID)> onRequestEdit;    // may a bindable property change? (none: yes)

    // Creates the control (IUnknown); gives it the site at once when it asks
    // for that (OLEMISC_SETCLIENTSITEFIRST), else at initialisation.
    HRESULT create(REFCLSID clsid);
    HRESULT create(std::string_view progId);
    // Adopts an object created elsewhere (for tests).
    HRESULT attach(IUnknown* control);
    HRESULT initNew();
    HRESULT load(IStream* stream); // IPersistStreamInit, else IPersistStream
    HRESULT load(const std::vector<std::uint8_t>& state);
    HRESULT loadBag(IPropertyBag* bag);
    HRESULT save(IStream* stream, bool clearDirty = true);
    HRESULT save(std::vector<std::uint8_t>& state, bool clearDirty = true);
    HRESULT saveBag(IPropertyBag* bag, bool clearDirty = true);
    bool isDirty() const;

    HRESULT draw(DRAWSURFACE& surface, const RECT& bounds);
    HRESULT doVerb(LONG verb);
    HRESULT setExtent(SIZEL himetric);
    HRESULT extent(SIZEL* himetric) const;
    DWORD miscStatus() const { return misc_; }

    HRESULT get(DISPID id, VARIANT* result) const;
    HRESULT put(DISPID id, const VARIANT& value);
    HRESULT call(DISPID id, std::initializer_list<Variant> args = {}, VARIANT* result = nullptr);

    // Changes ambient values and tells the control (OnAmbientPropertyChange).
    void setAmbient(const AmbientValues& ambient);
    const AmbientValues& ambient() const { return site_->ambient(); }

    IUnknown* object() const { return obj_.get(); }
    template <class I>
    ComPtr<I> as() const
    {
        return obj_.as<I>();
    }
    bool created() const { return static_cast<bool>(obj_); }

    // Releases the control: unadvises, closes it without saving, takes the site away.
    void close();

private:
    HRESULT connectSite();
    ComPtr<IUnknown> obj_;
    ComPtr<ControlSite> site_;
    DWORD misc_ = 0;
    bool siteSet_ = false;
    bool connected_ = false;
    DWORD notifyCookie_ = 0;
};

} // namespace com
