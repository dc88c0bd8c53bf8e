// What the five control classes share: the stock properties and AboutBox
// by dispatch, stream and property-bag persistence, property change
// notifications. Each class adds its dispatch table (and Karvo1 its own
// properties).
#pragma once

#include <com/com.h>
#include <com/connection.h>
#include <com/control.h>
#include <com/persist.h>

#include "karvo/bstr_text.h"
#include "karvo/control_core.h"
#include "karvo/ids.h"
#include "karvo/stock_font.h"

#include <QString>

namespace karvo {

HRESULT resultOf(StateError error);
// Shows the modal About dialog of a control; false when no dialog can be
// shown (no widget application in this process).
bool showAboutBox(Effect effect);

// Property-bag persistence of one control, under the stored names.
HRESULT loadFromBag(ControlCore& core, StockFont& font, IPropertyBag* bag, IErrorLog* log);
HRESULT saveToBag(ControlCore& core, const StockFont& font, IPropertyBag* bag);
// Whether this module made the process's application object (a host that
// is not a Qt program); the module can then never be unloaded.
bool madeApplication();
// Windowless drawing onto the container's surface.
HRESULT drawOnSurface(ControlCore& core, HDC surface, LPCRECTL bounds);
// The Properties verb: the property frame with the colour and font pages.
HRESULT showPropertyFrame(IUnknown* control, Effect effect);
HRESULT propertyPages(CAUUID* pages);
HRESULT userTypeOf(Effect effect, LPOLESTR* out);
// The site's ambient font as stored attributes, or the default font.
StoredFont ambientFontOf(const com::AmbientValues& ambient);
// Stream persistence through the stored layout.
HRESULT loadFromStream(ControlCore& core, StockFont& font, IStream* stream);
HRESULT saveToStream(ControlCore& core, IStream* stream, bool clearDirty);

template <class Derived, class DispI>
class KarvoControl : public com::implements<Derived, com::dispatch<Derived, DispI>, IPersistStreamInit,
                                            IPersistPropertyBag, IConnectionPointContainer, IOleObject,
                                            IOleControl, IViewObject2, ISpecifyPropertyPages>,
                     private ControlEvents {
public:
    explicit KarvoControl(Effect effect)
        : core_(effect)
        , font_([this] { core_.setStockFont(font_.attributes()); })
    {
        core_.setEvents(this);
        notify_ = com::make<com::ConnectionPoint>(IPropertyNotifySink::iid,
                                                  static_cast<IConnectionPointContainer*>(this));
    }
    ~KarvoControl() override { notify_->detach(); }

    // Stock properties and the About box.
    HRESULT get_Text(BSTR* out)
    {
        *out = toBstr(core_.text());
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT put_Text(BSTR text)
    {
        return core_.setText(toQString(text)) ? S_OK : CTL_E_SETNOTPERMITTED;
    }
    HRESULT get_ForeColor(OLE_COLOR* out)
    {
        *out = core_.foreColor();
        return S_OK;
    }
    HRESULT put_ForeColor(OLE_COLOR colour)
    {
        return core_.setForeColor(colour) ? S_OK : CTL_E_SETNOTPERMITTED;
    }
    HRESULT get_BackColor(OLE_COLOR* out)
    {
        *out = core_.backColor();
        return S_OK;
    }
    HRESULT put_BackColor(OLE_COLOR colour)
    {
        return core_.setBackColor(colour) ? S_OK : CTL_E_SETNOTPERMITTED;
    }
    HRESULT get_Font(IDispatch** out) { return font_.get(out); }
    HRESULT put_Font(IDispatch* font) { return font_.assign(font); }
    HRESULT AboutBox() { return showAboutBox(core_.effect()) ? S_OK : E_UNEXPECTED; }

    // IPersist
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override
    {
        if (!id)
            return E_POINTER;
        *id = idsOf(core_.effect()).clsid;
        return S_OK;
    }

    // IPersistStreamInit (InitNew serves the property bag too)
    HRESULT STDMETHODCALLTYPE IsDirty() override { return core_.isDirty() ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE Load(IStream* stream) override { return loadFromStream(core_, font_, stream); }
    HRESULT STDMETHODCALLTYPE Save(IStream* stream, BOOL clearDirty) override
    {
        return saveToStream(core_, stream, clearDirty != FALSE);
    }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override
    {
        if (!size)
            return E_POINTER;
        size->QuadPart = core_.save(false).size();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InitNew() override
    {
        if (initialisedNew_)
            return E_UNEXPECTED; // a second InitNew
        initialisedNew_ = true;
        const StoredFont ambient = ambientFontOf(com::readAmbients(site_.get()));
        font_.reset(ambient);
        core_.initNew(ambient);
        return S_OK;
    }

    // IPersistPropertyBag
    HRESULT STDMETHODCALLTYPE Load(IPropertyBag* bag, IErrorLog* log) override { return loadFromBag(core_, font_, bag, log); }
    HRESULT STDMETHODCALLTYPE Save(IPropertyBag* bag, BOOL clearDirty, BOOL) override
    {
        HRESULT hr = saveToBag(core_, font_, bag);
        if (SUCCEEDED(hr) && clearDirty)
            core_.save(true);
        return hr;
    }

    // IConnectionPointContainer: property change notifications only.
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** out) override
    {
        if (out)
            *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (iid != IPropertyNotifySink::iid)
            return CONNECT_E_NOCONNECTION;
        *out = notify_.get();
        (*out)->AddRef();
        return S_OK;
    }

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override
    {
        site_ = com::ComPtr<IOleClientSite>(site);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** out) override
    {
        if (!out)
            return E_POINTER;
        *out = site_.get();
        if (*out)
            (*out)->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** out) override
    {
        if (out)
            *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject** out) override
    {
        if (out)
            *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override
    {
        switch (verb) {
        case OLEIVERB_PROPERTIES:
            return showPropertyFrame(this->identity(), core_.effect());
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
        case OLEIVERB_OPEN: // no in-place activation: the same as Show
        case OLEIVERB_HIDE:
        case OLEIVERB_UIACTIVATE:
        case OLEIVERB_INPLACEACTIVATE:
        case OLEIVERB_DISCARDUNDOSTATE: // no undo state to discard
            return S_OK; // windowless: nothing to activate
        default:
            // An unknown positive verb is taken as the primary one; an unknown
            // negative verb is not implemented.
            return verb > 0 ? OLEOBJ_S_INVALIDVERB : E_NOTIMPL;
        }
    }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** out) override
    {
        if (out)
            *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* id) override { return GetClassID(id); }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR* out) override { return userTypeOf(core_.effect(), out); }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) override
    {
        if (!size)
            return E_POINTER;
        if (aspect != DVASPECT_CONTENT)
            return E_INVALIDARG;
        core_.setExtent(size->cx, size->cy);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) override
    {
        if (!size)
            return E_POINTER;
        if (aspect != DVASPECT_CONTENT)
            return E_INVALIDARG;
        *size = SIZEL{core_.extentWidth(), core_.extentHeight()};
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD* cookie) override
    {
        if (cookie)
            *cookie = 0;
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return OLE_E_NOCONNECTION; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** out) override
    {
        if (out)
            *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* status) override
    {
        if (!status)
            return E_POINTER;
        *status = controlMiscStatus;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleControl
    HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO* info) override
    {
        if (!info)
            return E_POINTER;
        info->hAccel = nullptr;
        info->cAccel = 0;
        info->dwFlags = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnMnemonic(MSG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL) override { return S_OK; }

    // IViewObject2
    HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC surface, LPCRECTL bounds,
                                   LPCRECTL, BOOL (*)(ULONG_PTR), ULONG_PTR) override
    {
        if (aspect != DVASPECT_CONTENT)
            return DV_E_DVASPECT;
        return drawOnSurface(core_, surface, bounds);
    }
    HRESULT STDMETHODCALLTYPE GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** out) override
    {
        if (out)
            *out = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unfreeze(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetAdvise(DWORD, DWORD, IAdviseSink* sink) override
    {
        viewSink_ = com::ComPtr<IAdviseSink>(sink);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAdvise(DWORD* aspects, DWORD* advf, IAdviseSink** sink) override
    {
        if (aspects)
            *aspects = DVASPECT_CONTENT;
        if (advf)
            *advf = 0;
        if (sink) {
            *sink = viewSink_.get();
            if (*sink)
                (*sink)->AddRef();
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, SIZEL* size) override
    {
        return GetExtent(aspect, size);
    }

    // ISpecifyPropertyPages
    HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) override { return propertyPages(pages); }

    ControlCore& core() { return core_; }

protected:
    // The entries every control's dispatch table holds.
    template <class D>
    static com::DispEntry textEntry() { return D::template property<&Derived::get_Text, &Derived::put_Text>(DISPID_TEXT, u"Text"); }
    template <class D>
    static com::DispEntry foreColorEntry()
    {
        return D::template property<&Derived::get_ForeColor, &Derived::put_ForeColor>(DISPID_FORECOLOR, u"ForeColor");
    }
    template <class D>
    static com::DispEntry backColorEntry()
    {
        return D::template property<&Derived::get_BackColor, &Derived::put_BackColor>(DISPID_BACKCOLOR, u"BackColor");
    }
    template <class D>
    static com::DispEntry fontEntry()
    {
        return D::template property<&Derived::get_Font, &Derived::put_Font>(DISPID_FONT, u"Font");
    }
    template <class D>
    static com::DispEntry aboutBoxEntry() { return D::template method<&Derived::AboutBox>(DISPID_ABOUTBOX, u"AboutBox"); }

    // The table of the controls with only the stock members: Text, Font,
    // BackColor, ForeColor, AboutBox.
    static com::DispTable stockTable()
    {
        using D = com::disp<Derived>;
        static const com::DispEntry table[] = {
            textEntry<D>(), fontEntry<D>(), backColorEntry<D>(), foreColorEntry<D>(), aboutBoxEntry<D>(),
        };
        return table;
    }

    ControlCore core_;
    StockFont font_;
    bool initialisedNew_ = false;

private:
    bool requestEdit(std::int32_t dispid) override { return com::requestEdit(*notify_, dispid); }
    void changed(std::int32_t dispid) override { com::notifyChanged(*notify_, dispid); }
    void invalidate(bool) override
    {
        if (viewSink_)
            viewSink_->OnViewChange(DVASPECT_CONTENT, -1);
    }

    com::ComPtr<com::ConnectionPoint> notify_;
    com::ComPtr<IOleClientSite> site_;
    com::ComPtr<IAdviseSink> viewSink_;
};

} // namespace karvo
