/*
 * Turns the values a person chose into property writes on a hosted control. parseOleColour reads
 * colour text into the packed ActiveX form. applyProperties writes each field of PropertyChoices
 * that holds a value, in a fixed order, through the host by dispatch identifier, and stops at the
 * first refusal with a message. Font fields go through changeFont, which fetches the control's
 * font object and sets the chosen parts on it.
 */
#include "properties.h"

#include "control_view.h"

#include <com/font.h>

#include <QColor>

std::optional<std::uint32_t> parseOleColour(const QString& text)
{
    bool ok = false;
    const QString t = text.trimmed();
    // Hexadecimal is tried first, so "0x8000000F" keeps its high bit and comes back as 0x8000000F
    // unchanged.
    if (t.startsWith("0x", Qt::CaseInsensitive)) {
        const uint v = t.mid(2).toUInt(&ok, 16);
        return ok ? std::optional<std::uint32_t>(v) : std::nullopt;
    }
    // A plain decimal number is taken as the packed value itself, so "255" gives 255.
    const uint v = t.toUInt(&ok, 10);
    if (ok)
        return v;
    const QColor c = QColor::fromString(t);
    if (!c.isValid())
        return std::nullopt;
    // Red goes in the low byte: "#ff8000" gives 255 | 128 << 8 | 0 << 16 = 0x000080FF.
    return std::uint32_t(c.red()) | std::uint32_t(c.green()) << 8 | std::uint32_t(c.blue()) << 16;
}

namespace {

bool put(com::ControlHost& host, DISPID id, const com::Variant& value, const char* name, QString* error)
{
    const HRESULT hr = host.put(id, value);
    if (FAILED(hr)) {
        *error = QStringLiteral("cannot set %1: %2").arg(QLatin1String(name), describeResult(hr));
        return false;
    }
    return true;
}

bool changeFont(com::ControlHost& host, const PropertyChoices& c, QString* error)
{
    com::Variant v;
    HRESULT hr = host.get(DISPID_FONT, &v);
    com::ComPtr<IFont> font;
    // A control without a font property, or whose font value is not an object exposing IFont, ends
    // here with a message.
    if (SUCCEEDED(hr) && v.vt == VT_DISPATCH && v.pdispVal)
        font = com::ComPtr<IDispatch>(v.pdispVal).as<IFont>();
    if (!font) {
        *error = QStringLiteral("the control has no font to change");
        return false;
    }
    // hr still holds the success of the get, so each step below runs only while every earlier one
    // succeeded, and a font with nothing chosen is left as it was.
    if (c.fontName) {
        com::Bstr name(std::u16string_view(reinterpret_cast<const char16_t*>(c.fontName->utf16()),
                                           std::size_t(c.fontName->size())));
        hr = font->put_Name(name.get());
    }
    if (SUCCEEDED(hr) && c.fontSize)
        hr = font->put_Size(CY{LONGLONG(*c.fontSize * 10000.0 + 0.5)});
    if (SUCCEEDED(hr) && c.fontBold)
        hr = font->put_Bold(*c.fontBold);
    if (SUCCEEDED(hr) && c.fontItalic)
        hr = font->put_Italic(*c.fontItalic);
    if (FAILED(hr)) {
        *error = QStringLiteral("cannot change the font: %1").arg(describeResult(hr));
        return false;
    }
    return true;
}

} // namespace

bool applyProperties(com::ControlHost& host, const PropertyChoices& c, QString* error)
{
    if (c.text && !put(host, DISPID_TEXT,
                       com::Variant::str(std::u16string_view(reinterpret_cast<const char16_t*>(c.text->utf16()),
                                                             std::size_t(c.text->size()))),
                       "Text", error))
        return false;
    if (c.foreColor && !put(host, DISPID_FORECOLOR, com::Variant::i4(LONG(*c.foreColor)), "ForeColor", error))
        return false;
    if (c.backColor && !put(host, DISPID_BACKCOLOR, com::Variant::i4(LONG(*c.backColor)), "BackColor", error))
        return false;
    if ((c.fontName || c.fontSize || c.fontBold || c.fontItalic) && !changeFont(host, c, error))
        return false;
    // ShadowLength, ShadowDirection and Timer are reached by the plain dispatch identifiers 1, 2
    // and 3.
    if (c.shadowLength && !put(host, 1, com::Variant::i4(*c.shadowLength), "ShadowLength", error))
        return false;
    if (c.shadowDirection && !put(host, 2, com::Variant::i4(*c.shadowDirection), "ShadowDirection", error))
        return false;
    if (c.timer && !put(host, 3, com::Variant::boolean(*c.timer), "Timer", error))
        return false;
    return true;
}
