// The standard font object (after Wine's dlls/oleaut32/olefont.c): its
// attributes, IFontDisp, stream and property-bag persistence, and change
// notifications to IPropertyNotifySink.
#include "com/font.h"

#include <cstring>

#include "builtin.h"
#include "com/bstr.h"
#include "com/connection.h"
#include "com/dispatch.h"
#include "com/implements.h"
#include "com/persist.h"
#include "com/server.h"
#include "com/stream.h"
#include "com/variant.h"

namespace {

// Font object that keeps its attributes as plain fields. Every IFont setter goes through
// changed(), which marks the object dirty and notifies the sinks on its IPropertyNotifySink
// connection point. IFontDisp reaches the same fields through dispatchTable, and both persistence
// interfaces read and write those same fields.
class StdFont final : public com::implements<StdFont, IFont, com::dispatch<StdFont, IFontDisp>, IPersistStream,
                                             IPersistPropertyBag, IConnectionPointContainer> {
public:
    // Every constructor, including the FONTDESC one by delegation, creates the single connection
    // point and passes this object as its container.
    StdFont() : notify_(com::make<com::ConnectionPoint>(IID_IPropertyNotifySink, this)) {}
    // Only the name has a fallback: a null lpstrName keeps the default face name, and every other
    // field is copied as given.
    explicit StdFont(const FONTDESC& d) : StdFont()
    {
        if (d.lpstrName)
            name_ = d.lpstrName;
        // The raw CY integer is stored unchanged.
        size_ = d.cySize.int64;
        weight_ = d.sWeight;
        charset_ = d.sCharset;
        italic_ = d.fItalic != 0;
        underline_ = d.fUnderline != 0;
        strike_ = d.fStrikethrough != 0;
    }
    // notify_ was given this at construction, so it is detached here before the object it refers
    // to is destroyed.
    ~StdFont() override { notify_->detach(); }

    // ---- IFont
    HRESULT STDMETHODCALLTYPE get_Name(BSTR* p) override
    {
        if (!p)
            return E_POINTER;
        *p = com::allocBstr(std::u16string_view(name_));
        // A null from allocBstr is treated as an allocation failure.
        return *p ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE put_Name(BSTR name) override
    {
        // A null BSTR is rejected here; the IFontDisp path turns null into an empty name before it
        // reaches this method.
        if (!name)
            return CTL_E_INVALIDPROPERTYVALUE;
        name_ = com::view(name);
        return changed(DISPID_FONT_NAME);
    }
    HRESULT STDMETHODCALLTYPE get_Size(CY* p) override
    {
        if (!p)
            return E_POINTER;
        *p = CY{size_};
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Size(CY size) override
    {
        // Negative sizes and sizes above kMaxFontSize are refused with different codes, and the
        // stored size stays unchanged.
        if (size.int64 < 0)
            return CTL_E_INVALIDPROPERTYVALUE;
        if (size.int64 > com::kMaxFontSize)
            return E_INVALIDARG;
        size_ = size.int64;
        return changed(DISPID_FONT_SIZE);
    }
    HRESULT STDMETHODCALLTYPE get_Bold(BOOL* p) override
    {
        if (!p)
            return E_POINTER;
        *p = weight_ > 550 ? TRUE : FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Bold(BOOL bold) override
    {
        // Setting bold overwrites the weight with FW_BOLD or FW_NORMAL, so a custom weight such as
        // 600 is replaced.
        weight_ = bold ? FW_BOLD : FW_NORMAL;
        return changed(DISPID_FONT_BOLD);
    }
    HRESULT STDMETHODCALLTYPE get_Italic(BOOL* p) override { return getFlag(italic_, p); }
    HRESULT STDMETHODCALLTYPE put_Italic(BOOL v) override { return setFlag(italic_, v, DISPID_FONT_ITALIC); }
    HRESULT STDMETHODCALLTYPE get_Underline(BOOL* p) override { return getFlag(underline_, p); }
    HRESULT STDMETHODCALLTYPE put_Underline(BOOL v) override { return setFlag(underline_, v, DISPID_FONT_UNDER); }
    HRESULT STDMETHODCALLTYPE get_Strikethrough(BOOL* p) override { return getFlag(strike_, p); }
    HRESULT STDMETHODCALLTYPE put_Strikethrough(BOOL v) override { return setFlag(strike_, v, DISPID_FONT_STRIKE); }
    HRESULT STDMETHODCALLTYPE get_Weight(SHORT* p) override
    {
        if (!p)
            return E_POINTER;
        *p = weight_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Weight(SHORT w) override
    {
        weight_ = w;
        return changed(DISPID_FONT_WEIGHT);
    }
    HRESULT STDMETHODCALLTYPE get_Charset(SHORT* p) override
    {
        if (!p)
            return E_POINTER;
        *p = charset_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Charset(SHORT c) override
    {
        charset_ = c;
        return changed(DISPID_FONT_CHARSET);
    }
    HRESULT STDMETHODCALLTYPE get_hFont(HFONT* p) override
    {
        // No GDI font is created; the out pointer is nulled so the caller gets a defined value.
        if (p)
            *p = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Clone(IFont** out) override
    {
        if (!out)
            return E_POINTER;
        // The clone starts from fresh defaults with its own connection point and a clear dirty
        // flag. Only the seven attributes are copied, and no sinks carry over.
        auto c = com::make<StdFont>();
        c->name_ = name_;
        c->size_ = size_;
        c->weight_ = weight_;
        c->charset_ = charset_;
        c->italic_ = italic_;
        c->underline_ = underline_;
        c->strike_ = strike_;
        *out = static_cast<IFont*>(c.detach());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsEqual(IFont* other) override
    {
        if (!other)
            return E_POINTER;
        com::Bstr n;
        CY size{};
        SHORT weight = 0, charset = 0;
        BOOL i = 0, u = 0, s = 0;
        // The other font's getter results are ignored. A getter that fails leaves its local at the
        // zero or empty start value, which then takes part in the comparison.
        other->get_Name(n.put());
        other->get_Size(&size);
        other->get_Weight(&weight);
        other->get_Charset(&charset);
        other->get_Italic(&i);
        other->get_Underline(&u);
        other->get_Strikethrough(&s);
        bool same = n.view() == std::u16string_view(name_) && size.int64 == size_ && weight == weight_ &&
                    charset == charset_ && (i != 0) == italic_ && (u != 0) == underline_ && (s != 0) == strike_;
        // A difference is reported as S_FALSE, not as an error.
        return same ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE SetRatio(LONG cyLogical, LONG cyHimetric) override
    {
        // The ratio is only checked for zeros and is otherwise not stored.
        if (cyLogical == 0 || cyHimetric == 0)
            return E_FAIL;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE QueryTextMetrics(TEXTMETRICOLE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddRefHfont(HFONT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ReleaseHfont(HFONT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHdc(HDC) override { return S_OK; }

    // ---- IFontDisp, from the table
    HRESULT dispGetBold(VARIANT_BOOL* p) { return toVb(weight_ > 550, p); }
    HRESULT dispPutBold(VARIANT_BOOL v) { return put_Bold(v != 0); }
    HRESULT dispGetItalic(VARIANT_BOOL* p) { return toVb(italic_, p); }
    HRESULT dispPutItalic(VARIANT_BOOL v) { return put_Italic(v != 0); }
    HRESULT dispGetUnderline(VARIANT_BOOL* p) { return toVb(underline_, p); }
    HRESULT dispPutUnderline(VARIANT_BOOL v) { return put_Underline(v != 0); }
    HRESULT dispGetStrike(VARIANT_BOOL* p) { return toVb(strike_, p); }
    HRESULT dispPutStrike(VARIANT_BOOL v) { return put_Strikethrough(v != 0); }
    HRESULT dispGetName(BSTR* p) { return get_Name(p); }
    // A null BSTR from automation becomes an empty string, so put_Name's null check does not
    // reject it.
    HRESULT dispPutName(BSTR v) { return put_Name(v ? v : const_cast<BSTR>(u"")); }

    static com::DispTable dispatchTable()
    {
        using D = com::disp<StdFont>;
        // dispInvoke searches these entries by id and dispGetIDsOfNames by case-insensitive name.
        // Size, Weight and Charset use the IFont accessors directly, with no explicit VARTYPE.
        static const com::DispEntry table[] = {
            D::property<&StdFont::dispGetName, &StdFont::dispPutName>(DISPID_FONT_NAME, u"Name"),
            D::property<&StdFont::get_Size, &StdFont::put_Size>(DISPID_FONT_SIZE, u"Size"),
            D::property<&StdFont::dispGetBold, &StdFont::dispPutBold>(DISPID_FONT_BOLD, u"Bold", VT_BOOL),
            D::property<&StdFont::dispGetItalic, &StdFont::dispPutItalic>(DISPID_FONT_ITALIC, u"Italic", VT_BOOL),
            D::property<&StdFont::dispGetUnderline, &StdFont::dispPutUnderline>(DISPID_FONT_UNDER, u"Underline",
                                                                                VT_BOOL),
            D::property<&StdFont::dispGetStrike, &StdFont::dispPutStrike>(DISPID_FONT_STRIKE, u"Strikethrough",
                                                                          VT_BOOL),
            D::property<&StdFont::get_Weight, &StdFont::put_Weight>(DISPID_FONT_WEIGHT, u"Weight"),
            D::property<&StdFont::get_Charset, &StdFont::put_Charset>(DISPID_FONT_CHARSET, u"Charset"),
        };
        return table;
    }

    // ---- IPersist, IPersistStream
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* p) override
    {
        if (!p)
            return E_POINTER;
        *p = CLSID_StdFont;
        return S_OK;
    }
    // dirty_ is set by every setter through changed() and cleared by either Load, or by a Save
    // called with clearDirty.
    HRESULT STDMETHODCALLTYPE IsDirty() override { return dirty_ ? S_OK : S_FALSE; }

    // Stream layout (constants in com/font.h), little-endian:
    //   0  1  version, 1            6  4  size, 1/10000 point
    //   1  2  character set        10  1  name length m
    //   3  1  style (0x02 italic,  11  m  name, Windows-1252
    //         0x04 underline, 0x08 strikethrough)
    //   4  2  weight
    // Every field is read before any is applied, so a short or wrong stream
    // leaves the font unchanged.
    HRESULT STDMETHODCALLTYPE Load(IStream* s) override
    {
        if (!s)
            return E_POINTER;
        std::uint8_t version = 0, style = 0, nameLen = 0;
        std::int16_t charset = 0, weight = 0;
        std::uint32_t size = 0;
        HRESULT hr;
        if (FAILED(hr = com::readU8(s, version)))
            return hr;
        // A version mismatch fails after only the first byte has been consumed.
        if (version != com::kFontStreamVersion)
            return E_FAIL;
        if (FAILED(hr = com::readI16(s, charset)) || FAILED(hr = com::readU8(s, style)) ||
            FAILED(hr = com::readI16(s, weight)) || FAILED(hr = com::readU32(s, size)) ||
            FAILED(hr = com::readU8(s, nameLen)))
            return hr;
        // nameLen is a single byte, so at most 255 bytes go into this 256-byte buffer.
        char name[256];
        if (nameLen && FAILED(hr = com::readExact(s, name, nameLen)))
            return hr;
        // size is unsigned, so only the upper bound needs checking. A rejected size leaves the
        // stream positioned after the name.
        if (size > com::kMaxFontSize)
            return E_INVALIDARG;
        // The single-byte name is widened to UTF-16 and assigned only after every field has been
        // read and checked.
        name_ = com::fromAnsi(std::string_view(name, nameLen));
        charset_ = charset;
        italic_ = (style & com::kFontItalic) != 0;
        underline_ = (style & com::kFontUnderline) != 0;
        strike_ = (style & com::kFontStrikethrough) != 0;
        weight_ = weight;
        size_ = size;
        // Loading clears dirty_ and sends no change notifications.
        dirty_ = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Save(IStream* s, BOOL clearDirty) override
    {
        if (!s)
            return E_POINTER;
        // The name is converted to Windows-1252 and cut to 255 bytes so its length fits the
        // one-byte length field.
        std::string name = com::toAnsi(name_);
        if (name.size() > 255)
            name.resize(255);
        std::uint8_t style = (italic_ ? com::kFontItalic : 0) | (underline_ ? com::kFontUnderline : 0) |
                             (strike_ ? com::kFontStrikethrough : 0);
        HRESULT hr;
        // The writes follow the layout order; the first failing write stops the sequence and
        // leaves a partly written stream.
        if (FAILED(hr = com::writeU8(s, com::kFontStreamVersion)) || FAILED(hr = com::writeI16(s, charset_)) ||
            FAILED(hr = com::writeU8(s, style)) || FAILED(hr = com::writeI16(s, weight_)) ||
            FAILED(hr = com::writeU32(s, static_cast<std::uint32_t>(size_))) ||
            FAILED(hr = com::writeU8(s, static_cast<std::uint8_t>(name.size()))) ||
            (!name.empty() && FAILED(hr = com::writeAll(s, name.data(), static_cast<ULONG>(name.size())))))
            return hr;
        if (clearDirty)
            dirty_ = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* p) override
    {
        if (!p)
            return E_POINTER;
        // 11 header bytes (1+2+1+2+4+1) plus the longest possible name of 255 bytes gives 266.
        p->QuadPart = 11 + 255;
        return S_OK;
    }

    // ---- IPersistPropertyBag: Name, Size, Charset, Weight, Underline, Italic, Strikethrough
    HRESULT STDMETHODCALLTYPE InitNew() override { return S_OK; }
    // Each property is read on its own, with the wanted type preset in v. A missing or failing
    // property leaves its field unchanged, and a Size outside 0 to kMaxFontSize is ignored.
    HRESULT STDMETHODCALLTYPE Load(IPropertyBag* bag, IErrorLog* log) override
    {
        if (!bag)
            return E_POINTER;
        com::Variant v;
        v.vt = VT_BSTR;
        if (SUCCEEDED(bag->Read(u"Name", &v, log)))
            name_ = com::view(v.bstrVal);
        v.clear();
        v.vt = VT_CY;
        if (SUCCEEDED(bag->Read(u"Size", &v, log)) && v.cyVal.int64 >= 0 && v.cyVal.int64 <= com::kMaxFontSize)
            size_ = v.cyVal.int64;
        v.clear();
        v.vt = VT_I2;
        if (SUCCEEDED(bag->Read(u"Charset", &v, log)))
            charset_ = v.iVal;
        v.clear();
        v.vt = VT_I2;
        if (SUCCEEDED(bag->Read(u"Weight", &v, log)))
            weight_ = v.iVal;
        // The three style flags share one loop that pairs each bag name with the field it sets.
        const std::pair<const char16_t*, bool*> flags[] = {
            {u"Underline", &underline_}, {u"Italic", &italic_}, {u"Strikethrough", &strike_}};
        for (auto [name, flag] : flags) {
            v.clear();
            v.vt = VT_BOOL;
            if (SUCCEEDED(bag->Read(name, &v, log)))
                *flag = v.boolVal != 0;
        }
        // dirty_ is cleared even when the bag supplied none of the properties.
        dirty_ = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Save(IPropertyBag* bag, BOOL clearDirty, BOOL) override
    {
        if (!bag)
            return E_POINTER;
        // All values are built before any write. The first failing Write ends the sequence, and
        // the properties already written stay in the bag.
        com::Variant name = com::Variant::str(std::u16string_view(name_));
        com::Variant size = com::Variant::cy(size_);
        com::Variant charset = com::Variant::i2(charset_);
        com::Variant weight = com::Variant::i2(weight_);
        com::Variant under = com::Variant::boolean(underline_);
        com::Variant italic = com::Variant::boolean(italic_);
        com::Variant strike = com::Variant::boolean(strike_);
        HRESULT hr;
        if (FAILED(hr = bag->Write(u"Name", &name)) || FAILED(hr = bag->Write(u"Size", &size)) ||
            FAILED(hr = bag->Write(u"Charset", &charset)) || FAILED(hr = bag->Write(u"Weight", &weight)) ||
            FAILED(hr = bag->Write(u"Underline", &under)) || FAILED(hr = bag->Write(u"Italic", &italic)) ||
            FAILED(hr = bag->Write(u"Strikethrough", &strike)))
            return hr;
        if (clearDirty)
            dirty_ = false;
        return S_OK;
    }

    // ---- IConnectionPointContainer
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** pp) override
    {
        // Enumeration is not supported; only FindConnectionPoint gives access to the sink point.
        if (pp)
            *pp = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** pp) override
    {
        if (!pp)
            return E_POINTER;
        *pp = nullptr;
        // Only IPropertyNotifySink is offered, and every successful call returns the same
        // connection point.
        if (riid != IID_IPropertyNotifySink)
            return CONNECT_E_NOCONNECTION;
        *pp = notify_.copy();
        return S_OK;
    }

private:
    // Every setter reports S_OK once the field is updated. Sinks are notified after the change, so
    // they see the new value.
    HRESULT changed(DISPID id)
    {
        dirty_ = true;
        com::ComPtr<StdFont> keep(this); // a sink may release the last reference
        com::notifyChanged(*notify_, id);
        return S_OK;
    }
    static HRESULT getFlag(bool f, BOOL* p)
    {
        if (!p)
            return E_POINTER;
        *p = f ? TRUE : FALSE;
        return S_OK;
    }
    HRESULT setFlag(bool& f, BOOL v, DISPID id)
    {
        f = v != 0;
        return changed(id);
    }
    static HRESULT toVb(bool f, VARIANT_BOOL* p)
    {
        if (!p)
            return E_POINTER;
        *p = f ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }

    // These defaults are used by the parameterless constructor and by Clone before it copies.
    // size_ holds the raw CY integer, scaled by 10000, so 82500 reads as 8.25.
    std::u16string name_ = u"MS Sans Serif";
    LONGLONG size_ = 82500;
    SHORT weight_ = FW_NORMAL;
    SHORT charset_ = 0;
    bool italic_ = false;
    bool underline_ = false;
    bool strike_ = false;
    bool dirty_ = false;
    // This is the single connection point, created in the constructor and detached in the
    // destructor.
    com::ComPtr<com::ConnectionPoint> notify_;
};

} // namespace

COM_API HRESULT OleCreateFontIndirect(FONTDESC* desc, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // A null FONTDESC gives a default font, with no size or struct checks.
    if (!desc)
        return com::makeAndQuery<StdFont>(riid, ppv);
    // The struct size must match exactly, and the size must be in range, before a font is built.
    if (desc->cbSizeofstruct != sizeof(FONTDESC))
        return E_INVALIDARG;
    if (desc->cySize.int64 < 0 || desc->cySize.int64 > com::kMaxFontSize)
        return E_INVALIDARG;
    return com::makeAndQuery<StdFont>(riid, ppv, *desc);
}

namespace com {

// The name is copied into an owned string because FONTDESC needs a null-terminated pointer. The
// creation result is not checked, so a rejected size returns an empty ComPtr.
ComPtr<IFont> createFont(std::u16string_view name, LONGLONG sizeCy, SHORT weight, SHORT charset, bool italic,
                         bool underline, bool strikethrough)
{
    std::u16string n(name);
    FONTDESC d{sizeof(FONTDESC), n.data(), CY{sizeCy}, weight, charset, italic, underline, strikethrough};
    ComPtr<IFont> f;
    OleCreateFontIndirect(&d, IID_IFont, f.put_void());
    return f;
}

namespace detail {

HRESULT builtinClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // Only CLSID_StdFont is served, through its class factory queried for riid; any other class id
    // gets CLASS_E_CLASSNOTAVAILABLE.
    if (clsid == CLSID_StdFont)
        return classFactory<StdFont>()->QueryInterface(riid, ppv);
    return CLASS_E_CLASSNOTAVAILABLE;
}

} // namespace detail
} // namespace com
