/*
 * Keeps the control's font as an IFont it owns and passes every property change on that font to
 * the owner's callback. attach replaces the font, then creates a Sink and advises it on the font's
 * property-notify connection. detach unadvises, orphans the sink so a late notification finds no
 * owner, and drops both. reset builds a new font from stored attributes, and assign clones a
 * caller's font. attributes reads the current font back into a StoredFont, and get hands out its
 * IFontDisp.
 */
#include "karvo/stock_font.h"

#include "karvo/bstr_text.h"

#include <algorithm>

namespace karvo {

class StockFont::Sink final : public com::implements<Sink, IPropertyNotifySink> {
public:
    static constexpr bool countsInModule = false; // lives and dies with its control
    explicit Sink(StockFont* owner) : owner_(owner) {}
    // Called by detach before the sink is released, so a sink that other references keep alive
    // ignores OnChanged instead of reaching a destroyed StockFont.
    void orphan() { owner_ = nullptr; }

    HRESULT STDMETHODCALLTYPE OnChanged(DISPID) override
    {
        if (owner_ && owner_->changed_)
            owner_->changed_();
        return S_OK;
    }
    // Returning S_OK allows every edit of every font property.
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID) override { return S_OK; }

private:
    StockFont* owner_;
};

StoredFont defaultAmbientFont()
{
    StoredFont f;
    f.name = QStringLiteral("MS Sans Serif");
    f.size = 82500; // 8.25 points
    f.weight = 400;
    return f;
}

// reset sends no notification, so changed_ is not called while the object is still being
// constructed.
StockFont::StockFont(std::function<void()> changed) : changed_(std::move(changed)) { reset(defaultAmbientFont()); }

StockFont::~StockFont() { detach(); }

void StockFont::detach()
{
    // A cookie of 0 means no advise is registered, so there is nothing to unadvise.
    if (font_ && cookie_)
        com::unadvise(font_.get(), IPropertyNotifySink::iid, cookie_);
    if (sink_)
        sink_->orphan();
    cookie_ = 0;
    sink_.reset();
    font_.reset();
}

void StockFont::attach(com::ComPtr<IFont> font)
{
    // Drops any previous font and its sink first, so at most one connection is advised at a time.
    detach();
    font_ = std::move(font);
    if (!font_)
        return;
    sink_ = com::make<Sink>(this);
    com::advise(font_.get(), IPropertyNotifySink::iid, sink_->identity(), &cookie_);
}

void StockFont::reset(const StoredFont& a)
{
    // Takes the QString's UTF-16 units as char16_t, with the length from size() rather than from a
    // terminator.
    const std::u16string name(reinterpret_cast<const char16_t*>(a.name.utf16()), std::size_t(a.name.size()));
    attach(com::createFont(name, LONGLONG(a.size), SHORT(a.weight), SHORT(a.charSet), a.style & com::kFontItalic,
                           a.style & com::kFontUnderline, a.style & com::kFontStrikethrough));
}

HRESULT StockFont::assign(IDispatch* font)
{
    if (!font)
        return E_INVALIDARG;
    com::ComPtr<IFont> given;
    HRESULT hr = font->QueryInterface(IFont::iid, given.put_void());
    if (FAILED(hr))
        return CTL_E_INVALIDPROPERTYVALUE;
    com::ComPtr<IFont> copy;
    // The clone makes the font the control's own: later changes to the caller's object do not
    // reach it, and the advise watches only the copy.
    hr = given->Clone(copy.put());
    if (FAILED(hr))
        return hr;
    attach(std::move(copy));
    // Unlike reset, assign notifies the owner.
    if (changed_)
        changed_();
    return S_OK;
}

StoredFont StockFont::attributes() const
{
    StoredFont a;
    if (!font_)
        return a;
    BSTR name = nullptr;
    if (SUCCEEDED(font_->get_Name(&name))) {
        a.name = toQString(name);
        SysFreeString(name);
    }
    CY size{};
    if (SUCCEEDED(font_->get_Size(&size)))
        a.size = std::uint32_t(std::clamp<LONGLONG>(size.int64, 0, 0xFFFFFFFF));
    // These starting values remain wherever a getter fails without writing, since the getters'
    // results are not checked.
    SHORT weight = 400, charset = 0;
    font_->get_Weight(&weight);
    font_->get_Charset(&charset);
    a.weight = std::uint16_t(weight);
    a.charSet = std::uint16_t(charset);
    BOOL italic = FALSE, underline = FALSE, strike = FALSE;
    font_->get_Italic(&italic);
    font_->get_Underline(&underline);
    font_->get_Strikethrough(&strike);
    a.style = std::uint8_t((italic ? com::kFontItalic : 0) | (underline ? com::kFontUnderline : 0) |
                           (strike ? com::kFontStrikethrough : 0));
    return a;
}

HRESULT StockFont::get(IDispatch** out) const
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!font_)
        return E_UNEXPECTED;
    // *out was cleared above, so it is null on every failure path; on success the caller owns the
    // new reference.
    return font_->QueryInterface(IFontDisp::iid, reinterpret_cast<void**>(out));
}

} // namespace karvo
