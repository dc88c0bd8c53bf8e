/*
 * Implements ControlBase by turning COM calls into ControlCore calls and HRESULTs. As the core's
 * ControlEvents receiver, it also turns the core's requestEdit, changed and invalidate into calls
 * on the IPropertyNotifySink connection point notify_ and on the view sink viewSink_. Stream
 * persistence runs through core_.load and core_.save, with StreamSource adapting an IStream to a
 * ByteSource. Property-bag loading starts from a reset core, overlays the keys it finds and
 * applies them all at once. InitNew reads the ambient font from site_, so it only sees a host font
 * if SetClientSite came first.
 */
#include "karvo/control_base.h"

#include <com/stream.h>
#include <com/variant.h>

#include "karvo/bstr_text.h"
#include "karvo/ids.h"
#include "karvo/property_frame.h"
#include "karvo/surface_drawing.h"

#include <cstring>

namespace karvo {

// Maps each StateError to an HRESULT; a value outside the listed enumerators falls through to
// E_FAIL.
HRESULT resultOf(StateError error)
{
    switch (error) {
    case StateError::None: return S_OK;
    case StateError::Truncated: return STG_E_READFAULT;
    case StateError::UnknownVersion: return STG_E_INVALIDHEADER;
    case StateError::UnknownStockMask:
    case StateError::UnknownFontObject:
    case StateError::BadFontData: return ERROR_INVALID_DATA_HR;
    case StateError::FontTooLarge: return E_INVALIDARG;
    }
    return E_FAIL;
}

namespace {

// The site's ambient font as stored attributes, or the default font.
StoredFont ambientFontOf(const com::AmbientValues& ambient)
{
    // No font from the site falls back to the default ambient font.
    if (!ambient.font)
        return defaultAmbientFont();
    // Read through a stock font holder so one rule turns attributes into
    // stored form.
    StockFont holder(nullptr);
    com::ComPtr<IDispatch> disp = ambient.font.as<IDispatch>();
    // The font must answer to both IFont and IDispatch, and the holder must accept it. Any failure
    // also falls back to the default. The holder is built with no callback, so reading it sends no
    // font-changed notice.
    if (!ambient.font.as<IFont>() || !disp || FAILED(holder.assign(disp.get())))
        return defaultAmbientFont();
    return holder.attributes();
}

// Reads from the stream exactly as many bytes as the layout asks for.
class StreamSource final : public ByteSource {
public:
    explicit StreamSource(IStream* stream) : stream_(stream) {}
    // An empty span succeeds without touching the stream. Otherwise readExact must fill the whole
    // span, so a short stream fails the read and the decoder reports Truncated.
    bool read(std::span<std::uint8_t> out) override
    {
        return out.empty() || SUCCEEDED(com::readExact(stream_, out.data(), ULONG(out.size())));
    }

private:
    IStream* stream_;
};

// Setting vt before Read asks the bag for that type. The result counts only if the read succeeded
// and the returned type matches. clear() first releases any value, such as a BSTR, left from the
// previous key.
bool readBag(IPropertyBag* bag, const char16_t* name, VARTYPE vt, com::Variant& out, IErrorLog* log)
{
    out.clear();
    out.vt = vt;
    return SUCCEEDED(bag->Read(name, out.ptr(), log)) && out.vt == vt;
}

} // namespace

// The connection point is created with the owning object's container, not this base. setEvents
// then routes the core's requestEdit, changed and invalidate calls to the private ControlEvents
// overrides below.
ControlBase::ControlBase(Effect effect, IConnectionPointContainer* container, IUnknown* identity)
    : core_(effect)
    , identity_(identity)
    , notify_(com::make<com::ConnectionPoint>(IPropertyNotifySink::iid, container))
{
    core_.setEvents(this);
}

// Clients may still hold references to the connection point; detaching it before the base goes
// away cuts it off from this control.
ControlBase::~ControlBase() { notify_->detach(); }

HRESULT ControlBase::get_Text(BSTR* out)
{
    *out = toBstr(core_.text());
    // A null result from toBstr is reported as an allocation failure.
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT ControlBase::put_Text(BSTR text) { return core_.setText(toQString(text)) ? S_OK : CTL_E_SETNOTPERMITTED; }

HRESULT ControlBase::get_ForeColor(OLE_COLOR* out)
{
    *out = core_.foreColor();
    return S_OK;
}

HRESULT ControlBase::put_ForeColor(OLE_COLOR colour)
{
    return core_.setForeColor(colour) ? S_OK : CTL_E_SETNOTPERMITTED;
}

HRESULT ControlBase::get_BackColor(OLE_COLOR* out)
{
    *out = core_.backColor();
    return S_OK;
}

HRESULT ControlBase::put_BackColor(OLE_COLOR colour)
{
    return core_.setBackColor(colour) ? S_OK : CTL_E_SETNOTPERMITTED;
}

HRESULT ControlBase::get_Font(IDispatch** out) { return core_.font().get(out); }
// Assigning to the stock font raises the core's font-changed notice through the StockFont
// callback.
HRESULT ControlBase::put_Font(IDispatch* font) { return core_.font().assign(font); }
// Reports E_UNEXPECTED when no dialog can be shown.
HRESULT ControlBase::AboutBox() { return showAboutBox(core_.effect()) ? S_OK : E_UNEXPECTED; }

HRESULT ControlBase::GetClassID(CLSID* id)
{
    if (!id)
        return E_POINTER;
    *id = idsOf(core_.effect()).clsid;
    return S_OK;
}

// S_FALSE means there is nothing unsaved.
HRESULT ControlBase::IsDirty() { return core_.isDirty() ? S_OK : S_FALSE; }

HRESULT ControlBase::Load(IStream* stream)
{
    if (!stream)
        return E_POINTER;
    // A negative start means the position could not be read; the stream is then left where the
    // failed decode stopped.
    const std::int64_t start = com::streamPosition(stream);
    StreamSource source(stream);
    // The core decodes into a copy and applies it only on success, so a refused state leaves the
    // control unchanged.
    const StateError error = core_.load(source);
    // A refused state leaves the stream where it was, as well as the control.
    if (error != StateError::None && start >= 0)
        com::seekTo(stream, std::uint64_t(start));
    return resultOf(error);
}

HRESULT ControlBase::Save(IStream* stream, bool clearDirty)
{
    if (!stream)
        return E_POINTER;
    // The dirty flag is cleared only after a successful write. save(true) encodes a second time
    // and throws those bytes away, just to clear the flag.
    const std::vector<std::uint8_t> bytes = core_.save(false);
    const HRESULT hr = com::writeAll(stream, bytes.data(), ULONG(bytes.size()));
    if (SUCCEEDED(hr) && clearDirty)
        core_.save(true);
    return hr;
}

HRESULT ControlBase::GetSizeMax(ULARGE_INTEGER* size)
{
    if (!size)
        return E_POINTER;
    // The exact size of the current encoding, not an upper bound. The bytes are encoded and then
    // discarded.
    size->QuadPart = core_.save(false).size();
    return S_OK;
}

HRESULT ControlBase::InitNew()
{
    // Only this method sets the flag, so InitNew succeeds once per control, even after a Load.
    if (initialisedNew_)
        return E_UNEXPECTED; // a second InitNew
    initialisedNew_ = true;
    // Reads the ambients through site_, which stays null until SetClientSite is called.
    core_.initNew(ambientFontOf(com::readAmbients(site_.get())));
    return S_OK;
}

// The keys of text-based persistence: the stock properties under their
// names, then the control's own values. A missing key keeps its default.
HRESULT ControlBase::Load(IPropertyBag* bag, IErrorLog* log)
{
    if (!bag)
        return E_POINTER;
    // Resets the core with the default font, not the site's ambient font, so every key missing
    // from the bag takes its default. The snapshot taken next is the base that the found keys
    // overwrite.
    core_.initNew(defaultAmbientFont());
    StoredState s = core_.storedState();
    com::Variant v;
    if (readBag(bag, u"_ExtentX", VT_I4, v, log))
        s.extentWidth = v.lVal;
    if (readBag(bag, u"_ExtentY", VT_I4, v, log))
        s.extentHeight = v.lVal;
    if (readBag(bag, u"Text", VT_BSTR, v, log))
        s.text = toQString(v.bstrVal);
    if (readBag(bag, u"ForeColor", VT_I4, v, log))
        s.foreColor = std::uint32_t(v.lVal);
    if (readBag(bag, u"BackColor", VT_I4, v, log))
        s.backColor = std::uint32_t(v.lVal);
    // The font assignment itself raises a later font notice that sets the core's FontChange to 1.
    // s.fontChange was taken before that and is overwritten only by the FontChange key, so
    // applyStoredState puts back the stored value or 0. Copying the new attributes into s.font
    // keeps them through the reset in applyStoredState.
    if (readBag(bag, u"Font", VT_DISPATCH, v, log) && v.pdispVal && SUCCEEDED(core_.font().assign(v.pdispVal)))
        s.font = core_.stockFont();
    // The shadow keys are read only for the Shadow effect; applyStoredState ignores them for the
    // other effects too.
    if (core_.effect() == Effect::Shadow) {
        if (readBag(bag, u"ShadowLength", VT_I2, v, log))
            s.shadowLength = v.iVal;
        if (readBag(bag, u"ShadowDirection", VT_I2, v, log))
            s.shadowDirection = v.iVal;
    }
    if (readBag(bag, u"FontChange", VT_I2, v, log))
        s.fontChange = v.iVal;
    core_.applyStoredState(s);
    // Loading succeeds even when the bag holds none of the keys.
    return S_OK;
}

HRESULT ControlBase::Save(IPropertyBag* bag, bool clearDirty)
{
    if (!bag)
        return E_POINTER;
    const StoredState s = core_.storedState();
    HRESULT hr = S_OK;
    // After the first failing Write, the remaining keys are skipped and that first error is
    // returned.
    auto put = [&](const char16_t* name, com::Variant value) {
        if (SUCCEEDED(hr))
            hr = bag->Write(name, value.ptr());
    };
    put(u"_ExtentX", com::Variant::i4(s.extentWidth));
    put(u"_ExtentY", com::Variant::i4(s.extentHeight));
    // The length is the number of UTF-16 units, so embedded nulls in the text are kept.
    put(u"Text", com::Variant::str(std::u16string_view(reinterpret_cast<const char16_t*>(s.text.utf16()),
                                                       std::size_t(s.text.size()))));
    // The colour bits are kept through the signed cast, so a colour with the high bit set is
    // written as a negative I4. Load casts it back to the same value.
    put(u"ForeColor", com::Variant::i4(LONG(s.foreColor)));
    put(u"BackColor", com::Variant::i4(LONG(s.backColor)));
    com::ComPtr<IDispatch> fontDisp;
    // When the font object cannot be obtained, the Font key is left out without failing the save.
    if (SUCCEEDED(core_.font().get(fontDisp.put())))
        put(u"Font", com::Variant::dispatch(fontDisp.get()));
    if (core_.effect() == Effect::Shadow) {
        put(u"ShadowLength", com::Variant::i2(s.shadowLength));
        put(u"ShadowDirection", com::Variant::i2(s.shadowDirection));
    }
    put(u"FontChange", com::Variant::i2(s.fontChange));
    // Clears the dirty flag through save(true), which encodes the stream form and discards it.
    if (SUCCEEDED(hr) && clearDirty)
        core_.save(true);
    return hr;
}

HRESULT ControlBase::FindConnectionPoint(REFIID iid, IConnectionPoint** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // Any other interface gets CONNECT_E_NOCONNECTION, with *out left null.
    if (iid != IPropertyNotifySink::iid)
        return CONNECT_E_NOCONNECTION;
    *out = notify_.get();
    (*out)->AddRef();
    return S_OK;
}

HRESULT ControlBase::SetClientSite(IOleClientSite* site)
{
    // Replaces any earlier site; passing null releases the current one.
    site_ = com::ComPtr<IOleClientSite>(site);
    return S_OK;
}

HRESULT ControlBase::GetClientSite(IOleClientSite** out)
{
    if (!out)
        return E_POINTER;
    *out = site_.get();
    // With no site set, GetClientSite still succeeds and returns null.
    if (*out)
        (*out)->AddRef();
    return S_OK;
}

namespace {

// The Properties verb: the property frame with the colour and font pages.
HRESULT showPropertyFrame(IUnknown* control, Effect effect)
{
    // The pages are listed in the same order as GetPages returns them.
    CLSID pages[] = {colourPageId, fontPageId};
    const std::u16string caption = com::fromUtf8(idsOf(effect).userTypeName);
    IUnknown* objects[] = {control};
    // The frame has no owner window, sits at position 0,0, and shows one object with two pages,
    // using a fixed locale id.
    const HRESULT hr = OleCreatePropertyFrame(nullptr, 0, 0, caption.c_str(), 1, objects, 2, pages, 0x0409, 0, nullptr);
    // A host without a frame of its own gets ours, when it has widgets.
    if (hr == E_NOTIMPL && showQtPropertyFrame(caption, {control}))
        return S_OK;
    // Any other failure from the system frame, or a failed fallback, is returned as it is.
    return hr;
}

} // namespace

HRESULT ControlBase::DoVerb(LONG verb)
{
    switch (verb) {
    // identity_ is the owning object, so the pages work on the whole control rather than on this
    // base.
    case OLEIVERB_PROPERTIES: return showPropertyFrame(identity_, core_.effect());
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_OPEN: // no in-place activation: the same as Show
    case OLEIVERB_HIDE:
    case OLEIVERB_UIACTIVATE:
    case OLEIVERB_INPLACEACTIVATE:
    case OLEIVERB_DISCARDUNDOSTATE: // no undo state to discard
        return S_OK;                // windowless: nothing to activate
    // For example, verb 7 returns OLEOBJ_S_INVALIDVERB, which is a success code, and verb -9
    // returns E_NOTIMPL.
    default:
        // An unknown positive verb is taken as the primary one; an unknown
        // negative verb is not implemented.
        return verb > 0 ? OLEOBJ_S_INVALIDVERB : E_NOTIMPL;
    }
}

HRESULT ControlBase::GetUserType(LPOLESTR* out)
{
    if (!out)
        return E_POINTER;
    const std::u16string name = com::fromUtf8(idsOf(core_.effect()).userTypeName);
    *out = static_cast<LPOLESTR>(CoTaskMemAlloc((name.size() + 1) * sizeof(OLECHAR)));
    if (!*out)
        return E_OUTOFMEMORY;
    std::memcpy(*out, name.c_str(), (name.size() + 1) * sizeof(OLECHAR));
    return S_OK;
}

HRESULT ControlBase::SetExtent(DWORD aspect, SIZEL* size)
{
    if (!size)
        return E_POINTER;
    if (aspect != DVASPECT_CONTENT)
        return E_INVALIDARG;
    // A new extent neither marks the control dirty nor asks for a repaint.
    core_.setExtent(size->cx, size->cy);
    return S_OK;
}

HRESULT ControlBase::GetExtent(DWORD aspect, SIZEL* size)
{
    if (!size)
        return E_POINTER;
    if (aspect != DVASPECT_CONTENT)
        return E_INVALIDARG;
    *size = SIZEL{core_.extentWidth(), core_.extentHeight()};
    return S_OK;
}

HRESULT ControlBase::GetMiscStatus(DWORD* status)
{
    if (!status)
        return E_POINTER;
    *status = controlMiscStatus;
    return S_OK;
}

HRESULT ControlBase::GetControlInfo(CONTROLINFO* info)
{
    if (!info)
        return E_POINTER;
    // No accelerators and no mnemonics, which matches OnMnemonic returning E_NOTIMPL.
    info->hAccel = nullptr;
    info->cAccel = 0;
    info->dwFlags = 0;
    return S_OK;
}

HRESULT ControlBase::Draw(DWORD aspect, HDC surface, LPCRECTL bounds)
{
    // Only the content aspect is drawn; every other aspect gets DV_E_DVASPECT.
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    return drawOnSurface(core_, surface, bounds);
}

HRESULT ControlBase::SetAdvise(IAdviseSink* sink)
{
    // Replaces the earlier sink; null stops the view notifications sent by invalidate.
    viewSink_ = com::ComPtr<IAdviseSink>(sink);
    return S_OK;
}

HRESULT ControlBase::GetAdvise(DWORD* aspects, DWORD* advf, IAdviseSink** sink)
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

HRESULT ControlBase::GetPages(CAUUID* pages)
{
    if (!pages)
        return E_POINTER;
    // Set to zero first, so on an allocation failure the caller sees an empty list.
    pages->cElems = 0;
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(2 * sizeof(GUID)));
    if (!pages->pElems)
        return E_OUTOFMEMORY;
    pages->pElems[0] = colourPageId;
    pages->pElems[1] = fontPageId;
    pages->cElems = 2;
    return S_OK;
}

// The sinks' answer decides the edit; false keeps the property's old value.
bool ControlBase::requestEdit(std::int32_t dispid) { return com::requestEdit(*notify_, dispid); }
void ControlBase::changed(std::int32_t dispid) { com::notifyChanged(*notify_, dispid); }

// The erase flag is not passed on; every change is reported as a content view change for all
// indexes (-1).
void ControlBase::invalidate(bool)
{
    if (viewSink_)
        viewSink_->OnViewChange(DVASPECT_CONTENT, -1);
}

} // namespace karvo
