// The control side of the OLE control interfaces as one mixin, so a control
// class writes only what is its own (in the manner of MFC's COleControl,
// much smaller):
//
//   class Label : public com::implements<Label, com::dispatch<Label, _DLabel>, com::OleControl<Label>,
//                                        IPersistStreamInit, ...> {
//    public:
//     static constexpr DWORD kMiscStatus = 0x20191;                  // GetMiscStatus
//     HRESULT draw(DRAWSURFACE& surface, const RECT& bounds);        // IViewObject::Draw
//     std::span<const CLSID> propertyPages() const;                   // optional: Properties verb
//     void onAmbientPropertyChange(DISPID id);                        // optional
//     void onClientSite(IOleClientSite* site);                        // optional, after SetClientSite
//     HRESULT STDMETHODCALLTYPE GetClassID(CLSID*) override;          // IPersist (GetUserClassID uses it)
//   };
//
// It answers IOleObject, IOleControl, IViewObject, IViewObject2 and
// ISpecifyPropertyPages. The control calls invalidate() after a change that
// shows (IAdviseSink::OnViewChange to the container) and ambients() to read
// the site's ambient properties (defaults without a site). The Properties
// verb opens OleCreatePropertyFrame with propertyPages(); the extent is kept
// in HIMETRIC (0.01 mm) by SetExtent/GetExtent and extent()/setExtent().
#pragma once

#include <span>
#include <tuple>

#include "com/bstr.h"
#include "com/control.h"
#include "com/ptr.h"

namespace com {

// EnumVerbs and GetUserType return this success code to tell the caller to take the verb list and
// the user type name from the registry entries for the control's class instead.
constexpr HRESULT OLE_S_USEREG = 0x00040000;

// Derived reaches this mixin through CRTP and must supply kMiscStatus, draw() and GetClassID;
// every call into the control goes through self_(). The Interfaces tuple is what implements'
// QueryInterface searches, including each interface's Base chain, and its first entry, IOleObject,
// is the object's IUnknown identity.
template <class Derived>
class OleControl : public IOleObject, public IOleControl, public IViewObject2, public ISpecifyPropertyPages {
public:
    using Interfaces = std::tuple<IOleObject, IOleControl, IViewObject2, ISpecifyPropertyPages>;

    // ---- for the control
    IOleClientSite* site() const { return site_.get(); }
    // Reads the site afresh on every call and caches nothing, so a control can call it again
    // inside onAmbientPropertyChange to see the new value.
    AmbientValues ambients() const { return readAmbients(site_.get()); }
    void invalidate()
    {
        // Does nothing until the container has passed a non-null sink to SetAdvise. The -1 lindex
        // means the whole content.
        if (advise_)
            advise_->OnViewChange(DVASPECT_CONTENT, -1);
    }
    SIZEL extent() const { return extent_; }
    // Writes the same field as SetExtent but notifies nobody; the control calls invalidate()
    // itself if the new size should be redrawn.
    void setExtent(SIZEL himetric) { extent_ = himetric; }
    // Opens one frame for this object alone, with no parent window, no caption and locale 0, and
    // returns the frame's HRESULT.
    HRESULT showPropertyPages()
    {
        std::span<const CLSID> pages = pagesOf();
        // The pages are copied into a vector because OleCreatePropertyFrame takes a non-const
        // CLSID pointer. An empty list is passed as null with a count of zero.
        std::vector<CLSID> list(pages.begin(), pages.end());
        // identity() adds no reference; the frame takes its own for as long as it needs the
        // object.
        IUnknown* self = self_()->identity();
        return OleCreatePropertyFrame(nullptr, 0, 0, nullptr, 1, &self, static_cast<ULONG>(list.size()),
                                      list.empty() ? nullptr : list.data(), 0, 0, nullptr);
    }

    // ---- IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* s) override
    {
        // A null s clears the site, and ambients() then falls back to its defaults.
        site_ = ComPtr<IOleClientSite>(s);
        // The hook runs after site_ is stored, so site() called inside it already returns the new
        // site.
        if constexpr (requires(Derived & d) { d.onClientSite(s); })
            self_()->onClientSite(s);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** pp) override { return site_.copyTo(pp); }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** pp) override
    {
        // Out-pointers are nulled before every failure return, so a caller never releases garbage.
        if (pp)
            *pp = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject** pp) override
    {
        if (pp)
            *pp = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override
    {
        switch (verb) {
        // The frame's HRESULT goes straight back to the container.
        case OLEIVERB_PROPERTIES: return showPropertyPages();
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
        case OLEIVERB_OPEN:
        case OLEIVERB_HIDE:
        case OLEIVERB_UIACTIVATE:
        case OLEIVERB_INPLACEACTIVATE:
        case OLEIVERB_DISCARDUNDOSTATE: return S_OK; // windowless: nothing to activate
        // Other negative numbers are standard verbs this control does not handle (E_NOTIMPL). A
        // zero or positive number is a custom verb, and none exist (OLEOBJ_S_INVALIDVERB).
        default: return verb < 0 ? E_NOTIMPL : OLEOBJ_S_INVALIDVERB;
        }
    }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** pp) override
    {
        if (pp)
            *pp = nullptr;
        return OLE_S_USEREG;
    }
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    // Forwards to Derived's IPersist::GetClassID, so the user class and the persisted class are
    // always the same CLSID.
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* p) override { return self_()->GetClassID(p); }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR* p) override
    {
        if (p)
            *p = nullptr;
        return OLE_S_USEREG;
    }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* s) override
    {
        // Only the content aspect has an extent. Zero and negative sizes are stored as given.
        if (aspect != DVASPECT_CONTENT)
            return DV_E_DVASPECT;
        if (!s)
            return E_POINTER;
        extent_ = *s;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* s) override
    {
        if (aspect != DVASPECT_CONTENT)
            return DV_E_DVASPECT;
        if (!s)
            return E_POINTER;
        *s = extent_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD* c) override
    {
        if (c)
            *c = 0;
        // Only view advise through SetAdvise is offered; the connection cookie is zeroed so the
        // caller never keeps a stale one.
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return OLE_E_NOCONNECTION; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** pp) override
    {
        if (pp)
            *pp = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* s) override
    {
        if (!s)
            return E_POINTER;
        *s = Derived::kMiscStatus;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // ---- IOleControl
    HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnMnemonic(MSG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID id) override
    {
        if constexpr (requires(Derived & d) { d.onAmbientPropertyChange(id); })
            self_()->onAmbientPropertyChange(id);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL) override { return S_OK; }

    // ---- IViewObject2
    HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC hdc, LPCRECTL bounds, LPCRECTL,
                                   BOOL (*)(ULONG_PTR), ULONG_PTR) override
    {
        if (aspect != DVASPECT_CONTENT)
            return DV_E_DVASPECT;
        // The HDC here points to a DRAWSURFACE. It needs either pixel bits or a painter, and its
        // cbSize must be at least the size this header was built with, so a shorter structure is
        // rejected before draw() reads it.
        if (!hdc || !bounds || (!hdc->bits && !hdc->painter) || hdc->cbSize < sizeof(DRAWSURFACE))
            return E_INVALIDARG;
        return self_()->draw(*hdc, *bounds);
    }
    HRESULT STDMETHODCALLTYPE GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** pp) override
    {
        if (pp)
            *pp = nullptr;
        // S_FALSE means the control has no palette.
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unfreeze(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetAdvise(DWORD, DWORD, IAdviseSink* sink) override
    {
        // Aspects and flags are ignored. One sink is kept at a time, a new one replaces the last,
        // and a null sink stops invalidate().
        advise_ = ComPtr<IAdviseSink>(sink);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAdvise(DWORD* aspects, DWORD* advf, IAdviseSink** pp) override
    {
        // Reports the content aspect and zero flags, whatever SetAdvise was given.
        if (aspects)
            *aspects = DVASPECT_CONTENT;
        if (advf)
            *advf = 0;
        if (pp)
            return advise_.copyTo(pp);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, SIZEL* s) override
    {
        // Ignores lindex and the target device and answers from the same extent_ as
        // IOleObject::GetExtent.
        return GetExtent(aspect, s);
    }

    // ---- ISpecifyPropertyPages
    HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) override
    {
        if (!pages)
            return E_POINTER;
        std::span<const CLSID> list = pagesOf();
        // Both fields are cleared first, so an empty list or a failed allocation still leaves the
        // caller a valid empty array.
        pages->cElems = 0;
        pages->pElems = nullptr;
        if (list.empty())
            return S_OK;
        // The caller frees pElems with CoTaskMemFree. For example, two pages allocate 2 × 16 = 32
        // bytes.
        pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(list.size() * sizeof(GUID)));
        if (!pages->pElems)
            return E_OUTOFMEMORY;
        for (std::size_t i = 0; i < list.size(); ++i)
            pages->pElems[i] = list[i];
        pages->cElems = static_cast<ULONG>(list.size());
        return S_OK;
    }

protected:
    // Protected and non-virtual: the object is destroyed only through implements' virtual
    // destructor.
    ~OleControl() = default;

private:
    Derived* self_() { return static_cast<Derived*>(this); }
    std::span<const CLSID> pagesOf()
    {
        // The span comes from the control and must stay valid at least until the caller has copied
        // it; both users here copy it at once.
        if constexpr (requires(Derived & d) { d.propertyPages(); })
            return self_()->propertyPages();
        else
            return {};
    }

    ComPtr<IOleClientSite> site_;
    ComPtr<IAdviseSink> advise_;
    SIZEL extent_{2540, 2540}; // one inch until set or loaded
};

} // namespace com
