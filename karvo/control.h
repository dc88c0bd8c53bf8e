// The interfaces of a text-effect control and their forwarding to the
// control base, which does the work for every kind. Each class adds its
// dispatch table (and Karvo1 its own properties).
#pragma once

#include <com/com.h>

#include "karvo/control_base.h"
#include "karvo/ids.h"

namespace karvo {

// Derived is the concrete control and DispI its dispatch interface. Every interface method either
// forwards to base_ or answers a fixed result, so behaviour that differs between kinds lives in
// ControlBase and ControlCore, keyed on the Effect.
template <class Derived, class DispI>
class KarvoControl
    : public com::implements<Derived, com::dispatch<Derived, DispI>, IPersistStreamInit, IPersistPropertyBag,
                             IConnectionPointContainer, IOleObject, IOleControl, IViewObject2, ISpecifyPropertyPages> {
public:
    // identity() and the container cast come from the com::implements base, which is built before
    // the base_ member. base_ uses identity as the object the Properties verb shows in the
    // property frame.
    explicit KarvoControl(Effect effect)
        : base_(effect, static_cast<IConnectionPointContainer*>(this), this->identity())
    {
    }

    // Stock properties and the About box.
    HRESULT get_Text(BSTR* out) { return base_.get_Text(out); }
    // Fails with CTL_E_SETNOTPERMITTED when the container refuses the edit through OnRequestEdit,
    // and the text stays as it was.
    HRESULT put_Text(BSTR text) { return base_.put_Text(text); }
    HRESULT get_ForeColor(OLE_COLOR* out) { return base_.get_ForeColor(out); }
    HRESULT put_ForeColor(OLE_COLOR colour) { return base_.put_ForeColor(colour); }
    HRESULT get_BackColor(OLE_COLOR* out) { return base_.get_BackColor(out); }
    HRESULT put_BackColor(OLE_COLOR colour) { return base_.put_BackColor(colour); }
    HRESULT get_Font(IDispatch** out) { return base_.get_Font(out); }
    HRESULT put_Font(IDispatch* font) { return base_.put_Font(font); }
    HRESULT AboutBox() { return base_.AboutBox(); }

    // IPersist
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override { return base_.GetClassID(id); }

    // IPersistStreamInit
    HRESULT STDMETHODCALLTYPE IsDirty() override { return base_.IsDirty(); }
    HRESULT STDMETHODCALLTYPE Load(IStream* stream) override { return base_.Load(stream); }
    HRESULT STDMETHODCALLTYPE Save(IStream* stream, BOOL clearDirty) override
    {
        // Any nonzero BOOL counts as a request to clear the dirty flag, not only TRUE.
        return base_.Save(stream, clearDirty != FALSE);
    }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override { return base_.GetSizeMax(size); }
    HRESULT STDMETHODCALLTYPE InitNew() override { return base_.InitNew(); }

    // IPersistPropertyBag
    HRESULT STDMETHODCALLTYPE Load(IPropertyBag* bag, IErrorLog* log) override { return base_.Load(bag, log); }
    // The third BOOL (save all properties) is ignored: Save always writes every key it can.
    HRESULT STDMETHODCALLTYPE Save(IPropertyBag* bag, BOOL clearDirty, BOOL) override
    {
        return base_.Save(bag, clearDirty != FALSE);
    }

    // IConnectionPointContainer
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** out) override
    {
        // The out pointer is set to null so a caller that releases it on failure does not touch
        // garbage.
        if (out)
            *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** out) override
    {
        // Only IPropertyNotifySink has a connection point.
        return base_.FindConnectionPoint(iid, out);
    }

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override { return base_.SetClientSite(site); }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** out) override { return base_.GetClientSite(out); }
    // Host names are accepted and dropped.
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close(DWORD) override { return S_OK; }
    // Monikers are neither stored nor returned.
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
    // Only the verb number is used. The message, site, parent window and rectangle are ignored,
    // since the control never opens a window.
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override
    {
        return base_.DoVerb(verb);
    }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** out) override
    {
        if (out)
            *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    // The user class id is the same CLSID that GetClassID reports.
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* id) override { return base_.GetClassID(id); }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR* out) override { return base_.GetUserType(out); }
    // Only DVASPECT_CONTENT is accepted; any other aspect gives E_INVALIDARG.
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) override { return base_.SetExtent(aspect, size); }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) override { return base_.GetExtent(aspect, size); }
    // IOleObject advise sinks are not supported; the cookie is zeroed, and Unadvise answers
    // OLE_E_NOCONNECTION to match.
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
    // The same status is reported for every aspect.
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* status) override { return base_.GetMiscStatus(status); }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleControl
    HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO* info) override { return base_.GetControlInfo(info); }
    HRESULT STDMETHODCALLTYPE OnMnemonic(MSG*) override { return E_NOTIMPL; }
    // Ambient changes are ignored; the ambient font is read only during InitNew.
    HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID) override { return S_OK; }
    // Freezing events is accepted but has no effect on the notifications.
    HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL) override { return S_OK; }

    // IViewObject2
    HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC surface, LPCRECTL bounds,
                                   LPCRECTL, BOOL (*)(ULONG_PTR), ULONG_PTR) override
    {
        // Only the aspect, the target DC and the bounds are used; the index, aspect info, target
        // device, info DC, window bounds and continue callback are ignored.
        return base_.Draw(aspect, surface, bounds);
    }
    HRESULT STDMETHODCALLTYPE GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** out) override
    {
        if (out)
            *out = nullptr;
        // S_FALSE tells the caller that there is no palette.
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unfreeze(DWORD) override { return E_NOTIMPL; }
    // The aspects and flags are dropped; GetAdvise always reports DVASPECT_CONTENT and no flags.
    HRESULT STDMETHODCALLTYPE SetAdvise(DWORD, DWORD, IAdviseSink* sink) override { return base_.SetAdvise(sink); }
    HRESULT STDMETHODCALLTYPE GetAdvise(DWORD* aspects, DWORD* advf, IAdviseSink** sink) override
    {
        return base_.GetAdvise(aspects, advf, sink);
    }
    // Shares the IOleObject extent; the index and target device are ignored.
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, SIZEL* size) override
    {
        return base_.GetExtent(aspect, size);
    }

    // ISpecifyPropertyPages
    HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) override { return base_.GetPages(pages); }

    // Lets derived classes reach the shared state directly, without going through the COM methods.
    ControlCore& core() { return base_.core(); }

protected:
    // The entries every control's dispatch table holds.
    template <class D>
    static com::DispEntry textEntry()
    {
        // D is com::disp<Derived>. The member pointers name Derived, so these entries call
        // whatever Derived exposes, which is the forwarding methods above unless Derived hides
        // them.
        return D::template property<&Derived::get_Text, &Derived::put_Text>(DISPID_TEXT, u"Text");
    }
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
    static com::DispEntry aboutBoxEntry()
    {
        return D::template method<&Derived::AboutBox>(DISPID_ABOUTBOX, u"AboutBox");
    }

    // The table of the controls with only the stock members: Text, Font,
    // BackColor, ForeColor, AboutBox.
    static com::DispTable stockTable()
    {
        using D = com::disp<Derived>;
        // The function-local static is built once, on the first call, and shared by every
        // instance, so the returned table refers to storage that lasts until the program ends.
        static const com::DispEntry table[] = {
            textEntry<D>(), fontEntry<D>(), backColorEntry<D>(), foreColorEntry<D>(), aboutBoxEntry<D>(),
        };
        return table;
    }

private:
    // All the work happens here; a control has no state of its own beyond this member.
    ControlBase base_;
};

} // namespace karvo
