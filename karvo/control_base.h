// What every text-effect control does, whatever its kind: the stock
// properties and the About box, stream and property-bag persistence,
// property change notifications, the client site and view sink, the verbs,
// extents and windowless drawing. The control classes forward their
// interfaces here (control.h).
#pragma once

#include <com/connection.h>
#include <com/control.h>
#include <com/persist.h>
#include <com/ptr.h>

#include "karvo/control_core.h"

namespace karvo {

HRESULT resultOf(StateError error);
// Shows the modal About dialog of a control; false when no dialog can be
// shown (no widget application in this process).
bool showAboutBox(Effect effect);

class ControlBase final : private ControlEvents {
public:
    // `container` and `identity` belong to the object that owns this base.
    ControlBase(Effect effect, IConnectionPointContainer* container, IUnknown* identity);
    ~ControlBase() override;
    ControlBase(const ControlBase&) = delete;
    ControlBase& operator=(const ControlBase&) = delete;

    ControlCore& core() { return core_; }

    // Stock properties and the About box.
    HRESULT get_Text(BSTR* out);
    HRESULT put_Text(BSTR text);
    HRESULT get_ForeColor(OLE_COLOR* out);
    HRESULT put_ForeColor(OLE_COLOR colour);
    HRESULT get_BackColor(OLE_COLOR* out);
    HRESULT put_BackColor(OLE_COLOR colour);
    HRESULT get_Font(IDispatch** out);
    HRESULT put_Font(IDispatch* font);
    HRESULT AboutBox();

    HRESULT GetClassID(CLSID* id);
    HRESULT IsDirty();
    // Stream persistence through the stored layout; InitNew serves the
    // property bag too.
    HRESULT Load(IStream* stream);
    HRESULT Save(IStream* stream, bool clearDirty);
    HRESULT GetSizeMax(ULARGE_INTEGER* size);
    HRESULT InitNew();
    // Property-bag persistence, under the stored names.
    HRESULT Load(IPropertyBag* bag, IErrorLog* log);
    HRESULT Save(IPropertyBag* bag, bool clearDirty);

    // Property change notifications are the only connection point.
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** out);

    HRESULT SetClientSite(IOleClientSite* site);
    HRESULT GetClientSite(IOleClientSite** out);
    HRESULT DoVerb(LONG verb);
    HRESULT GetUserType(LPOLESTR* out);
    HRESULT SetExtent(DWORD aspect, SIZEL* size);
    HRESULT GetExtent(DWORD aspect, SIZEL* size);
    HRESULT GetMiscStatus(DWORD* status);
    HRESULT GetControlInfo(CONTROLINFO* info);

    // Windowless drawing onto the container's surface.
    HRESULT Draw(DWORD aspect, HDC surface, LPCRECTL bounds);
    HRESULT SetAdvise(IAdviseSink* sink);
    HRESULT GetAdvise(DWORD* aspects, DWORD* advf, IAdviseSink** sink);
    // The colour and font pages.
    HRESULT GetPages(CAUUID* pages);

private:
    bool requestEdit(std::int32_t dispid) override;
    void changed(std::int32_t dispid) override;
    void invalidate(bool erase) override;

    ControlCore core_;
    IUnknown* identity_;
    com::ComPtr<com::ConnectionPoint> notify_;
    com::ComPtr<IOleClientSite> site_;
    com::ComPtr<IAdviseSink> viewSink_;
    bool initialisedNew_ = false;
};

} // namespace karvo
