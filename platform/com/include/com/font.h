// IFont and IFontDisp, and the standard font object
// (CLSID_StdFont {0BE35203-8F91-11CE-9DE3-00AA004BB851}), which the runtime
// serves itself: CoCreateInstance(CLSID_StdFont, ...) and
// OleCreateFontIndirect never need the registry.
//
// The object answers IFont, IFontDisp (IDispatch), IPersistStream,
// IPersistPropertyBag and IConnectionPointContainer with a point for
// IPropertyNotifySink: every put_* calls OnChanged with the attribute's
// DISPID_FONT_* (put_Bold changes the weight to 700 or 400; Bold reads
// weight > 550). Sizes are currency: 1/10000 point (97500 = 9.75 pt). It
// produces no HFONT (get_hFont answers E_NOTIMPL): a control builds its
// toolkit font from Name, Size, Weight, Italic, Underline, Strikethrough.
#pragma once

#include "com/ptr.h"
#include "com/surface.h"
#include "com/types.h"
#include "com/unknown.h"

struct TEXTMETRICW;
using TEXTMETRICOLE = TEXTMETRICW;

struct IFont : IUnknown {
    static constexpr IID iid = com::guid("BEF6E002-A874-101A-8BBA-00AA00300CAB");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE get_Name(BSTR* pName) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Name(BSTR name) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Size(CY* pSize) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Size(CY size) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Bold(BOOL* pBold) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Bold(BOOL bold) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Italic(BOOL* pItalic) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Italic(BOOL italic) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Underline(BOOL* pUnderline) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Underline(BOOL underline) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Strikethrough(BOOL* pStrikethrough) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Strikethrough(BOOL strikethrough) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Weight(SHORT* pWeight) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Weight(SHORT weight) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Charset(SHORT* pCharset) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Charset(SHORT charset) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_hFont(HFONT* phFont) = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IFont** ppFont) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsEqual(IFont* pFontOther) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetRatio(LONG cyLogical, LONG cyHimetric) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryTextMetrics(TEXTMETRICOLE* pTM) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddRefHfont(HFONT hFont) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReleaseHfont(HFONT hFont) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetHdc(HDC hDC) = 0;

protected:
    ~IFont() = default;
};

COM_DISPINTERFACE(IFontDisp, "BEF6E003-A874-101A-8BBA-00AA00300CAB");
COM_DISPINTERFACE(IFontEventsDisp, "4EF6100A-AF88-11D0-9846-00C04FC29993");

constexpr CLSID CLSID_StdFont = com::guid("0BE35203-8F91-11CE-9DE3-00AA004BB851");
constexpr IID IID_IFont = IFont::iid;
constexpr IID IID_IFontDisp = IFontDisp::iid;

constexpr DISPID DISPID_FONT_NAME = 0;
constexpr DISPID DISPID_FONT_SIZE = 2;
constexpr DISPID DISPID_FONT_BOLD = 3;
constexpr DISPID DISPID_FONT_ITALIC = 4;
constexpr DISPID DISPID_FONT_UNDER = 5;
constexpr DISPID DISPID_FONT_STRIKE = 6;
constexpr DISPID DISPID_FONT_WEIGHT = 7;
constexpr DISPID DISPID_FONT_CHARSET = 8;
constexpr DISPID DISPID_FONT_CHANGED = 9;

constexpr SHORT FW_NORMAL = 400;
constexpr SHORT FW_BOLD = 700;

struct FONTDESC {
    UINT cbSizeofstruct;
    LPOLESTR lpstrName;
    CY cySize;
    SHORT sWeight;
    SHORT sCharset;
    BOOL fItalic;
    BOOL fUnderline;
    BOOL fStrikethrough;
};

// A new standard font object; null lpFontDesc gives the default font
// ("MS Sans Serif", 8.25 pt, weight 400, character set 0).
COM_API HRESULT OleCreateFontIndirect(FONTDESC* lpFontDesc, REFIID riid, void** lplpvObj);

namespace com {

// The standard font's stream form, little-endian:
//
//   offset size field
//   0      1    version, 1
//   1      2    character set
//   3      1    style: 0x02 italic, 0x04 underline, 0x08 strikethrough
//   4      2    weight
//   6      4    size in 1/10000 point
//   10     1    name length m
//   11     m    name, single-byte (Windows-1252)
constexpr std::uint8_t kFontStreamVersion = 1;
// The largest font a font object takes: 2160 points, in 1/10000 point.
constexpr LONGLONG kMaxFontSize = 2160LL * 10000;
constexpr std::uint8_t kFontItalic = 0x02;
constexpr std::uint8_t kFontUnderline = 0x04;
constexpr std::uint8_t kFontStrikethrough = 0x08;

ComPtr<IFont> createFont(std::u16string_view name, LONGLONG sizeCy, SHORT weight = FW_NORMAL, SHORT charset = 0,
                         bool italic = false, bool underline = false, bool strikethrough = false);

} // namespace com
