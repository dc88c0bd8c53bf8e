// The smallest set of OLE control interfaces with which a container creates
// a control, gives it a site with ambient properties, initialises it new or
// from stored state, saves it, draws it windowless onto a surface it
// supplies, runs its Properties verb and calls it by DISPID.
//
// On this platform every control is windowless: the container draws it by
// IViewObject::Draw with an HDC that is a DRAWSURFACE* (com/surface.h) and
// learns that it must repaint through IAdviseSink::OnViewChange (set with
// IViewObject::SetAdvise). In-place activation and windows (HWND) are not
// modelled; parameters of those types are opaque and may be null.
//
// Ambient properties come, as documented, from IDispatch on the client site:
// DISPID_AMBIENT_BACKCOLOR, _FORECOLOR, _FONT (an IFontDisp), _USERMODE,
// _LOCALEID, _DISPLAYNAME. A control without a site uses the defaults.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "com/persist.h"
#include "com/ptr.h"
#include "com/surface.h"
#include "com/types.h"
#include "com/unknown.h"

// Opaque types of parameters this platform does not use.
struct IMoniker;
struct IOleContainer;
struct IDataObject;
struct IEnumOLEVERB;
struct IEnumSTATDATA;
struct LOGPALETTE;
struct MSG;
struct HWND__;
using HWND = HWND__*;
struct HACCEL__;
using HACCEL = HACCEL__*;
struct DVTARGETDEVICE;
struct FORMATETC;
struct STGMEDIUM;
using LPMSG = MSG*;

constexpr DWORD DVASPECT_CONTENT = 1;
constexpr LONG OLEIVERB_PRIMARY = 0;
constexpr LONG OLEIVERB_SHOW = -1;
constexpr LONG OLEIVERB_OPEN = -2;
constexpr LONG OLEIVERB_HIDE = -3;
constexpr LONG OLEIVERB_UIACTIVATE = -4;
constexpr LONG OLEIVERB_INPLACEACTIVATE = -5;
constexpr LONG OLEIVERB_DISCARDUNDOSTATE = -6;
constexpr LONG OLEIVERB_PROPERTIES = -7;
constexpr DWORD OLECLOSE_SAVEIFDIRTY = 0;
constexpr DWORD OLECLOSE_NOSAVE = 1;
constexpr DWORD USERCLASSTYPE_FULL = 1;
constexpr DWORD USERCLASSTYPE_SHORT = 2;
constexpr DWORD USERCLASSTYPE_APPNAME = 3;
constexpr DWORD OLEMISC_RECOMPOSEONRESIZE = 0x1;
constexpr DWORD OLEMISC_CANTLINKINSIDE = 0x10;
constexpr DWORD OLEMISC_INSIDEOUT = 0x80;
constexpr DWORD OLEMISC_ACTIVATEWHENVISIBLE = 0x100;
constexpr DWORD OLEMISC_SETCLIENTSITEFIRST = 0x20000;
constexpr DWORD ADVF_PRIMEFIRST = 0x4;

// OLE_COLOR system colours (0x80000000 | index).
constexpr OLE_COLOR OLE_COLOR_SYSTEM = 0x80000000u;
constexpr OLE_COLOR COLOR_BTNFACE_OLE = 0x8000000Fu;
constexpr OLE_COLOR COLOR_WINDOWTEXT_OLE = 0x80000008u;
constexpr OLE_COLOR COLOR_BTNTEXT_OLE = 0x80000012u;

struct CAUUID {
    ULONG cElems;
    GUID* pElems; // CoTaskMemAlloc'd; the caller frees it
};

struct CONTROLINFO {
    ULONG cb;
    HACCEL hAccel;
    USHORT cAccel;
    DWORD dwFlags;
};

struct IOleClientSite : IUnknown {
    static constexpr IID iid = com::guid("00000118-0000-0000-C000-000000000046");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE SaveObject() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** ppContainer) = 0;
    virtual HRESULT STDMETHODCALLTYPE ShowObject() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL fShow) = 0;
    virtual HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() = 0;

protected:
    ~IOleClientSite() = default;
};

struct IAdviseSink : IUnknown {
    static constexpr IID iid = com::guid("0000010F-0000-0000-C000-000000000046");
    using Base = IUnknown;
    virtual void STDMETHODCALLTYPE OnDataChange(FORMATETC* pFormatetc, STGMEDIUM* pStgmed) = 0;
    virtual void STDMETHODCALLTYPE OnViewChange(DWORD dwAspect, LONG lindex) = 0;
    virtual void STDMETHODCALLTYPE OnRename(IMoniker* pmk) = 0;
    virtual void STDMETHODCALLTYPE OnSave() = 0;
    virtual void STDMETHODCALLTYPE OnClose() = 0;

protected:
    ~IAdviseSink() = default;
};

struct IOleObject : IUnknown {
    static constexpr IID iid = com::guid("00000112-0000-0000-C000-000000000046");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* pClientSite) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** ppClientSite) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR szContainerApp, LPCOLESTR szContainerObj) = 0;
    virtual HRESULT STDMETHODCALLTYPE Close(DWORD dwSaveOption) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMoniker(DWORD dwWhichMoniker, IMoniker* pmk) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) = 0;
    virtual HRESULT STDMETHODCALLTYPE InitFromData(IDataObject* pDataObject, BOOL fCreation, DWORD dwReserved) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD dwReserved, IDataObject** ppDataObject) = 0;
    virtual HRESULT STDMETHODCALLTYPE DoVerb(LONG iVerb, LPMSG lpmsg, IOleClientSite* pActiveSite, LONG lindex,
                                             HWND hwndParent, LPCRECT lprcPosRect) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** ppEnumOleVerb) = 0;
    virtual HRESULT STDMETHODCALLTYPE Update() = 0;
    virtual HRESULT STDMETHODCALLTYPE IsUpToDate() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* pClsid) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetUserType(DWORD dwFormOfType, LPOLESTR* pszUserType) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetExtent(DWORD dwDrawAspect, SIZEL* psizel) = 0; // HIMETRIC (0.01 mm)
    virtual HRESULT STDMETHODCALLTYPE GetExtent(DWORD dwDrawAspect, SIZEL* psizel) = 0;
    virtual HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* pAdvSink, DWORD* pdwConnection) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unadvise(DWORD dwConnection) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** ppenumAdvise) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD dwAspect, DWORD* pdwStatus) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE* pLogpal) = 0;

protected:
    ~IOleObject() = default;
};

struct IOleControl : IUnknown {
    static constexpr IID iid = com::guid("B196B288-BAB4-101A-B69C-00AA00341D07");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO* pCI) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnMnemonic(MSG* pMsg) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID dispID) = 0; // DISPID_UNKNOWN: several
    virtual HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL bFreeze) = 0;

protected:
    ~IOleControl() = default;
};

struct IViewObject : IUnknown {
    static constexpr IID iid = com::guid("0000010D-0000-0000-C000-000000000046");
    using Base = IUnknown;
    // hdcDraw is the container's DRAWSURFACE; lprcBounds the control's
    // rectangle on it in device pixels (left, top, right, bottom).
    virtual HRESULT STDMETHODCALLTYPE Draw(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd,
                                           HDC hdcTargetDev, HDC hdcDraw, LPCRECTL lprcBounds, LPCRECTL lprcWBounds,
                                           BOOL (*pfnContinue)(ULONG_PTR dwContinue), ULONG_PTR dwContinue) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetColorSet(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd,
                                                  HDC hicTargetDev, LOGPALETTE** ppColorSet) = 0;
    virtual HRESULT STDMETHODCALLTYPE Freeze(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DWORD* pdwFreeze) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unfreeze(DWORD dwFreeze) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAdvise(DWORD aspects, DWORD advf, IAdviseSink* pAdvSink) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAdvise(DWORD* pAspects, DWORD* pAdvf, IAdviseSink** ppAdvSink) = 0;

protected:
    ~IViewObject() = default;
};

struct IViewObject2 : IViewObject {
    static constexpr IID iid = com::guid("00000127-0000-0000-C000-000000000046");
    using Base = IViewObject;
    virtual HRESULT STDMETHODCALLTYPE GetExtent(DWORD dwDrawAspect, LONG lindex, DVTARGETDEVICE* ptd,
                                                SIZEL* lpsizel) = 0;

protected:
    ~IViewObject2() = default;
};

struct ISpecifyPropertyPages : IUnknown {
    static constexpr IID iid = com::guid("B196B28B-BAB4-101A-B69C-00AA00341D07");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pPages) = 0;

protected:
    ~ISpecifyPropertyPages() = default;
};

// The stock colour and font property pages.
constexpr CLSID CLSID_StockColorPage = com::guid("0BE35201-8F91-11CE-9DE3-00AA004BB851");
constexpr CLSID CLSID_StockFontPage = com::guid("0BE35200-8F91-11CE-9DE3-00AA004BB851");

constexpr IID IID_IOleObject = IOleObject::iid;
constexpr IID IID_IOleClientSite = IOleClientSite::iid;
constexpr IID IID_IOleControl = IOleControl::iid;
constexpr IID IID_IViewObject = IViewObject::iid;
constexpr IID IID_IViewObject2 = IViewObject2::iid;
constexpr IID IID_IAdviseSink = IAdviseSink::iid;
constexpr IID IID_ISpecifyPropertyPages = ISpecifyPropertyPages::iid;

// The container-independent property frame. The runtime has no user
// interface of its own: it hands the request to the handler the host
// installed with com::setPropertyFrameHandler (a Qt dialog, or a test that
// records the pages) and answers E_NOTIMPL when there is none.
COM_API HRESULT OleCreatePropertyFrame(HWND hwndOwner, UINT x, UINT y, LPCOLESTR lpszCaption, ULONG cObjects,
                                       IUnknown** ppUnk, ULONG cPages, CLSID* pPageClsID, LCID lcid, DWORD dwReserved,
                                       void* pvReserved);

namespace com {

struct PropertyFrameRequest {
    std::u16string caption;
    std::vector<IUnknown*> objects; // borrowed for the call
    std::vector<CLSID> pages;
    LCID lcid = 0;
};
using PropertyFrameHandler = std::function<HRESULT(const PropertyFrameRequest&)>;
// Installs the handler (an empty one removes it); returns the previous one.
PropertyFrameHandler setPropertyFrameHandler(PropertyFrameHandler handler);

// What a control reads from its site: the ambient values, or the defaults
// (button-face background, button-text foreground, the default standard
// font, user mode) when there is no site or the site does not answer.
struct AmbientValues {
    OLE_COLOR backColor = COLOR_BTNFACE_OLE;
    OLE_COLOR foreColor = COLOR_BTNTEXT_OLE;
    ComPtr<IUnknown> font; // IFontDisp of the container, or null for the default font
    bool userMode = true;
    LCID localeId = 0x0409;
    std::u16string displayName;
};
// Reads one ambient property from a site (IDispatch on IOleClientSite).
HRESULT readAmbient(IOleClientSite* site, DISPID id, VARIANT* out);
// Reads all of them; missing ones keep their defaults.
AmbientValues readAmbients(IOleClientSite* site);

} // namespace com
