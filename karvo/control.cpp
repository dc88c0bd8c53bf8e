#include "karvo/control.h"

#include <com/stream.h>

#include "karvo/property_frame.h"

#include <com/font.h>

#include <QGuiApplication>
#include <QPainter>

#include <atomic>
#include <cstring>

#include <dlfcn.h>

namespace karvo {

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

std::atomic<bool> applicationMade{false};

// The application object keeps pointers into this module (its arguments)
// and needs the Qt libraries the module brought in: from now on the module
// stays loaded, whoever closes it.
void pinModule()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&pinModule), &info) && info.dli_fname)
        ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// Text needs a QGuiApplication. A host that is not a Qt program has none;
// the module then makes one of its own, off-screen, on the calling thread
// (controls are used on the thread that created them).
void ensureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    applicationMade = true;
    pinModule();
    static int argc = 1;
    static char name[] = "karvo";
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, platformOption, offscreen, nullptr};
    argc = 3;
    new QGuiApplication(argc, argv);
}

} // namespace

bool madeApplication() { return applicationMade; }

namespace {

// A host painting straight onto a widget lends only its QPainter. The
// control then draws into a transparent layer over the part it may change
// and the painter lays that over the host's picture: the text copies land
// as they would on the pixels, and Karvo5's lightening of a transparent
// pixel is white at half opacity, which mixes the host's colour halfway
// toward white as it is laid over.
HRESULT drawThroughPainter(ControlCore& core, const DRAWSURFACE& s, const RECT& bounds)
{
    auto* painter = static_cast<QPainter*>(s.painter);
    if (!painter || !painter->isActive())
        return E_INVALIDARG;
    const QRect area = QRect(QPoint(s.clip.left, s.clip.top), QPoint(s.clip.right - 1, s.clip.bottom - 1)) &
                       QRect(0, 0, s.width, s.height);
    if (area.isEmpty())
        return S_OK;
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return E_OUTOFMEMORY;
    layer.fill(Qt::transparent);
    {
        gdi::EffectSurface surface(layer);
        core.paint(surface, {bounds.left - area.left(), bounds.top - area.top(), bounds.right - area.left(),
                             bounds.bottom - area.top()});
    }
    painter->drawImage(area.topLeft(), layer);
    return S_OK;
}

} // namespace

HRESULT drawOnSurface(ControlCore& core, HDC hdc, LPCRECTL bounds)
{
    if (!hdc || !bounds)
        return E_POINTER;
    if (hdc->cbSize < sizeof(DRAWSURFACE) || hdc->width <= 0 || hdc->height <= 0)
        return E_INVALIDARG;
    ensureGuiApplication();
    if (!hdc->bits)
        return drawThroughPainter(core, *hdc, *bounds);
    if (hdc->stride < hdc->width * 4)
        return E_INVALIDARG;
    QImage::Format format;
    switch (hdc->format) {
    case SURFACE_RGB32: format = QImage::Format_RGB32; break;
    case SURFACE_ARGB32_PREMULTIPLIED: format = QImage::Format_ARGB32_Premultiplied; break;
    default: return E_INVALIDARG;
    }
    // The container's pixels, not a copy.
    QImage image(hdc->bits, hdc->width, hdc->height, hdc->stride, format);
    gdi::EffectSurface surface(image);
    surface.setClip({hdc->clip.left, hdc->clip.top, hdc->clip.right, hdc->clip.bottom});
    core.paint(surface, {bounds->left, bounds->top, bounds->right, bounds->bottom});
    return S_OK;
}

HRESULT propertyPages(CAUUID* pages)
{
    if (!pages)
        return E_POINTER;
    pages->cElems = 0;
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(2 * sizeof(GUID)));
    if (!pages->pElems)
        return E_OUTOFMEMORY;
    pages->pElems[0] = colourPageId;
    pages->pElems[1] = fontPageId;
    pages->cElems = 2;
    return S_OK;
}

HRESULT showPropertyFrame(IUnknown* control, Effect effect)
{
    CLSID pages[] = {colourPageId, fontPageId};
    const std::u16string caption = com::fromUtf8(idsOf(effect).userTypeName);
    IUnknown* objects[] = {control};
    const HRESULT hr = OleCreatePropertyFrame(nullptr, 0, 0, caption.c_str(), 1, objects, 2, pages, 0x0409, 0, nullptr);
    // A host without a frame of its own gets ours, when it has widgets.
    if (hr == E_NOTIMPL && showQtPropertyFrame(caption, {control}))
        return S_OK;
    return hr;
}

HRESULT userTypeOf(Effect effect, LPOLESTR* out)
{
    if (!out)
        return E_POINTER;
    const std::u16string name = com::fromUtf8(idsOf(effect).userTypeName);
    *out = static_cast<LPOLESTR>(CoTaskMemAlloc((name.size() + 1) * sizeof(OLECHAR)));
    if (!*out)
        return E_OUTOFMEMORY;
    std::memcpy(*out, name.c_str(), (name.size() + 1) * sizeof(OLECHAR));
    return S_OK;
}

StoredFont ambientFontOf(const com::AmbientValues& ambient)
{
    if (!ambient.font)
        return defaultAmbientFont();
    auto font = ambient.font.as<IFont>();
    if (!font)
        return defaultAmbientFont();
    // Read through a stock font holder so one rule turns attributes into
    // stored form.
    StockFont holder(nullptr);
    com::ComPtr<IDispatch> disp = ambient.font.as<IDispatch>();
    if (!disp || FAILED(holder.assign(disp.get())))
        return defaultAmbientFont();
    return holder.attributes();
}

namespace {

// Reads from the stream exactly as many bytes as the layout asks for.
class StreamSource final : public ByteSource {
public:
    explicit StreamSource(IStream* stream) : stream_(stream) {}
    bool read(std::span<std::uint8_t> out) override
    {
        return out.empty() || SUCCEEDED(com::readExact(stream_, out.data(), ULONG(out.size())));
    }

private:
    IStream* stream_;
};

} // namespace

HRESULT loadFromStream(ControlCore& core, StockFont& font, IStream* stream)
{
    if (!stream)
        return E_POINTER;
    const std::int64_t start = com::streamPosition(stream);
    StreamSource source(stream);
    const StateError error = core.load(source);
    // A refused state leaves the stream where it was, as well as the control.
    if (error != StateError::None) {
        if (start >= 0)
            com::seekTo(stream, std::uint64_t(start));
        return resultOf(error);
    }
    font.reset(core.stockFont());
    return S_OK;
}

HRESULT saveToStream(ControlCore& core, IStream* stream, bool clearDirty)
{
    if (!stream)
        return E_POINTER;
    const std::vector<std::uint8_t> bytes = core.save(false);
    const HRESULT hr = com::writeAll(stream, bytes.data(), ULONG(bytes.size()));
    if (SUCCEEDED(hr) && clearDirty)
        core.save(true);
    return hr;
}

namespace {

bool readBag(IPropertyBag* bag, const char16_t* name, VARTYPE vt, com::Variant& out, IErrorLog* log)
{
    out.clear();
    out.vt = vt;
    return SUCCEEDED(bag->Read(name, out.ptr(), log)) && out.vt == vt;
}

HRESULT writeBag(IPropertyBag* bag, const char16_t* name, com::Variant value)
{
    return bag->Write(name, value.ptr());
}

} // namespace

// The keys of text-based persistence: the stock properties under their
// names, then the control's own values. A missing key keeps its default.
HRESULT loadFromBag(ControlCore& core, StockFont& font, IPropertyBag* bag, IErrorLog* log)
{
    if (!bag)
        return E_POINTER;
    font.reset(defaultAmbientFont());
    core.initNew(defaultAmbientFont());
    StoredState s = core.storedState();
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
    if (readBag(bag, u"Font", VT_DISPATCH, v, log) && v.pdispVal && SUCCEEDED(font.assign(v.pdispVal)))
        s.font = font.attributes();
    if (core.effect() == Effect::Shadow) {
        if (readBag(bag, u"ShadowLength", VT_I2, v, log))
            s.shadowLength = v.iVal;
        if (readBag(bag, u"ShadowDirection", VT_I2, v, log))
            s.shadowDirection = v.iVal;
    }
    if (readBag(bag, u"FontChange", VT_I2, v, log))
        s.fontChange = v.iVal;
    core.applyStoredState(s);
    font.reset(core.stockFont());
    return S_OK;
}

HRESULT saveToBag(ControlCore& core, const StockFont& font, IPropertyBag* bag)
{
    if (!bag)
        return E_POINTER;
    const StoredState s = core.storedState();
    HRESULT hr = S_OK;
    auto put = [&](const char16_t* name, com::Variant value) {
        if (SUCCEEDED(hr))
            hr = writeBag(bag, name, std::move(value));
    };
    put(u"_ExtentX", com::Variant::i4(s.extentWidth));
    put(u"_ExtentY", com::Variant::i4(s.extentHeight));
    put(u"Text", com::Variant::str(std::u16string_view(reinterpret_cast<const char16_t*>(s.text.utf16()),
                                                       std::size_t(s.text.size()))));
    put(u"ForeColor", com::Variant::i4(LONG(s.foreColor)));
    put(u"BackColor", com::Variant::i4(LONG(s.backColor)));
    com::ComPtr<IDispatch> fontDisp;
    if (SUCCEEDED(font.get(fontDisp.put())))
        put(u"Font", com::Variant::dispatch(fontDisp.get()));
    if (core.effect() == Effect::Shadow) {
        put(u"ShadowLength", com::Variant::i2(s.shadowLength));
        put(u"ShadowDirection", com::Variant::i2(s.shadowDirection));
    }
    put(u"FontChange", com::Variant::i2(s.fontChange));
    return hr;
}

} // namespace karvo
