// VARIANT operations with the platform's semantics: VariantClear releases
// what the variant owns and sets the type to VT_EMPTY (the value bits stay),
// VariantCopy deep-copies strings (a null BSTR becomes an empty one) and adds
// references, VariantChangeType converts between the types the components
// pass (empty, I2, I4, R8, CY, BOOL, BSTR, DISPATCH, UNKNOWN), failing with
// DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW and leaving the destination
// untouched. A Boolean converts as the number it holds (1 stays 1; only
// VARIANT_ALPHABOOL turns any non-zero into "True"). A VARTYPE that names
// nothing is DISP_E_BADVARTYPE, as source and as destination; a VT_ERROR value
// (an omitted argument among them) is no number and converts to nothing else,
// not even VT_EMPTY.
#pragma once

#include "com/bstr.h"
#include "com/types.h"

COM_API void VariantInit(VARIANTARG* pvarg);
COM_API HRESULT VariantClear(VARIANTARG* pvarg);
COM_API HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc);
// Copies with VT_BYREF resolved to the referenced value.
COM_API HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc);
COM_API HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt);

constexpr USHORT VARIANT_NOVALUEPROP = 0x1;
constexpr USHORT VARIANT_ALPHABOOL = 0x2;

namespace com {

// Owns one VARIANT.
class Variant : public VARIANT {
public:
    Variant() { VariantInit(this); }
    Variant(const Variant& o) : Variant() { VariantCopy(this, &o); }
    Variant(const VARIANT& o) : Variant() { VariantCopy(this, &o); }
    Variant& operator=(const Variant& o)
    {
        if (this != &o)
            VariantCopy(this, &o);
        return *this;
    }
    ~Variant() { VariantClear(this); }

    static Variant i2(SHORT v)
    {
        Variant r;
        r.vt = VT_I2;
        r.iVal = v;
        return r;
    }
    static Variant i4(LONG v)
    {
        Variant r;
        r.vt = VT_I4;
        r.lVal = v;
        return r;
    }
    static Variant r8(DOUBLE v)
    {
        Variant r;
        r.vt = VT_R8;
        r.dblVal = v;
        return r;
    }
    static Variant cy(LONGLONG v)
    {
        Variant r;
        r.vt = VT_CY;
        r.cyVal.int64 = v;
        return r;
    }
    static Variant boolean(bool v)
    {
        Variant r;
        r.vt = VT_BOOL;
        r.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
        return r;
    }
    static Variant str(std::u16string_view s)
    {
        Variant r;
        r.vt = VT_BSTR;
        r.bstrVal = allocBstr(s);
        return r;
    }
    static Variant str(std::string_view utf8) { return str(fromUtf8(utf8)); }
    // Adds a reference.
    static Variant dispatch(IDispatch* p);
    static Variant unknown(IUnknown* p);

    VARIANT* ptr() { return this; }
    // Releases what it holds and forgets the value too (VariantClear keeps
    // the bits), so that a variant reused with a new type holds no stale
    // pointer a callee would free.
    void clear()
    {
        VariantClear(this);
        VariantInit(this);
    }
};

} // namespace com
