// What the five control classes share: the stock properties and AboutBox
// by dispatch, stream and property-bag persistence, property change
// notifications. Each class adds its dispatch table (and Karvo1 its own
// properties).
#pragma once

#include <com/com.h>
#include <com/connection.h>
#include <com/persist.h>

#include "karvo/control_core.h"
#include "karvo/ids.h"
#include "karvo/stock_font.h"

#include <QString>

namespace karvo {

HRESULT resultOf(StateError error);
QString toQString(BSTR text);
BSTR toBstr(const QString& text);
// The ambient font a container without one of its own gives a new control.
StoredFont defaultAmbientFont();
// Shows the modal About dialog of a control; false when no dialog can be
// shown (no widget application in this process).
bool showAboutBox(Effect effect);

// Property-bag persistence of one control, under the stored names.
HRESULT loadFromBag(ControlCore& core, StockFont& font, IPropertyBag* bag, IErrorLog* log);
HRESULT saveToBag(ControlCore& core, const StockFont& font, IPropertyBag* bag);
// Stream persistence through the stored layout.
HRESULT loadFromStream(ControlCore& core, StockFont& font, IStream* stream);
HRESULT saveToStream(ControlCore& core, IStream* stream, bool clearDirty);

template <class Derived, class DispI>
class KarvoControl : public com::implements<Derived, com::dispatch<Derived, DispI>, IPersistStreamInit,
                                            IPersistPropertyBag, IConnectionPointContainer>,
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
        core_.setText(toQString(text));
        return S_OK;
    }
    HRESULT get_ForeColor(OLE_COLOR* out)
    {
        *out = core_.foreColor();
        return S_OK;
    }
    HRESULT put_ForeColor(OLE_COLOR colour)
    {
        core_.setForeColor(colour);
        return S_OK;
    }
    HRESULT get_BackColor(OLE_COLOR* out)
    {
        *out = core_.backColor();
        return S_OK;
    }
    HRESULT put_BackColor(OLE_COLOR colour)
    {
        core_.setBackColor(colour);
        return S_OK;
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
        const StoredFont ambient = defaultAmbientFont();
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

    ControlCore core_;
    StockFont font_;

private:
    bool requestEdit(std::int32_t dispid) override { return com::requestEdit(*notify_, dispid); }
    void changed(std::int32_t dispid) override { com::notifyChanged(*notify_, dispid); }
    void invalidate(bool) override {}

    com::ComPtr<com::ConnectionPoint> notify_;
};

} // namespace karvo
