/*
 * Provides table-driven IDispatch support for servers and client-side helpers for calling into any
 * IDispatch. A server passes its DispTable of DispEntry records to dispGetIDsOfNames and
 * dispInvoke. Names map to ids by a case-insensitive linear search. dispInvoke chooses put, get or
 * method handling from the flags and the entry's kind, and converts each argument to the entry's
 * declared VARTYPE before calling the entry's function pointer. getProperty, putProperty,
 * callMethod and idOfName build DISPPARAMS for the calling side and pass caller-owned VARIANTs by
 * bitwise copy.
 */
#include "com/dispatch.h"

#include <cstring>
#include <vector>

namespace com {

// Linear scan that returns the first entry with a matching id, or null; if two entries share an
// id, the earlier one wins.
const DispEntry* dispFind(DispTable table, DISPID id)
{
    for (const DispEntry& e : table)
        if (e.id == id)
            return &e;
    return nullptr;
}

HRESULT dispGetIDsOfNames(DispTable table, LPOLESTR* names, UINT count, DISPID* ids)
{
    if (count == 0)
        return E_INVALIDARG; // no member name to look up
    if (!names || !ids)
        return E_POINTER;
    HRESULT hr = S_OK;
    // Only the member name is looked up; parameter names are not known.
    ids[0] = DISPID_UNKNOWN;
    if (names[0]) {
        std::u16string_view want(names[0]);
        for (const DispEntry& e : table)
            if (equalsNoCase(want, e.name)) {
                ids[0] = e.id;
                break;
            }
    }
    if (ids[0] == DISPID_UNKNOWN)
        hr = DISP_E_UNKNOWNNAME;
    // Every extra name gets DISPID_UNKNOWN and makes the whole call return DISP_E_UNKNOWNNAME,
    // even when the member was found. For example, count 2 with a known member puts its id in
    // ids[0] and still returns DISP_E_UNKNOWNNAME.
    for (UINT i = 1; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

namespace {

// Converts argument `index` (an index into rgvarg) to `vt` into `out`.
HRESULT convertArg(const VARIANT& arg, VARTYPE vt, VARIANT& out)
{
    // out is initialised first, so the caller may VariantClear it whether or not the conversion
    // succeeded.
    VariantInit(&out);
    // VT_VARIANT accepts any type; VariantCopyInd also removes one VT_BYREF layer.
    if (vt == VT_VARIANT)
        return VariantCopyInd(&out, &arg);
    // Colours travel as VT_I4 or VT_UI4; a system colour (0x800000xx) must
    // pass either way, so 32-bit integers keep their bits here.
    VARTYPE base = arg.vt & ~VT_BYREF;
    if ((vt == VT_I4 && base == VT_UI4) || (vt == VT_UI4 && base == VT_I4)) {
        // Copying and then relabelling keeps the bit pattern. A VT_UI4 holding 0x80000005 becomes
        // a VT_I4 with the same bits, where VariantChangeType would report an overflow.
        HRESULT hr = VariantCopyInd(&out, &arg);
        if (SUCCEEDED(hr))
            out.vt = vt;
        return hr;
    }
    return VariantChangeType(&out, &arg, 0, vt);
}

// With an EXCEPINFO, the failure is reported by zeroing the structure, storing the code in scode
// and returning DISP_E_EXCEPTION. Without one, the raw HRESULT is returned.
HRESULT fail(HRESULT hr, EXCEPINFO* excep)
{
    if (!excep)
        return hr;
    std::memset(excep, 0, sizeof *excep);
    excep->scode = hr;
    return DISP_E_EXCEPTION;
}

} // namespace

HRESULT dispInvoke(void* self, DispTable table, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excep, UINT* argErr)
{
    // A null params is treated as zero arguments by pointing at a shared empty DISPPARAMS, so the
    // checks below need no null tests.
    static DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (!params)
        params = &none;
    if (params->cArgs && !params->rgvarg)
        return E_INVALIDARG;
    // Named arguments are counted within cArgs, so having more named arguments than total
    // arguments is malformed.
    if (params->cNamedArgs > params->cArgs || (params->cNamedArgs && !params->rgdispidNamedArgs))
        return E_INVALIDARG;
    const DispEntry* e = dispFind(table, id);
    if (!e)
        return DISP_E_MEMBERNOTFOUND;

    // Put and putref are handled alike. A property put must carry exactly one argument, named
    // DISPID_PROPERTYPUT.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        if (e->kind != DispKind::Property || !e->put)
            return DISP_E_MEMBERNOTFOUND;
        if (params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            return DISP_E_PARAMNOTFOUND;
        if (params->cArgs != 1)
            return DISP_E_BADPARAMCOUNT;
        VARIANT value;
        // On a conversion failure, argErr is set to 0, the slot of the only argument.
        HRESULT hr = convertArg(params->rgvarg[0], e->type, value);
        if (FAILED(hr)) {
            if (argErr)
                *argErr = 0;
            return hr;
        }
        hr = e->put(self, &value);
        // value is cleared after the setter returns, whatever its result, so the setter has to
        // copy anything it keeps.
        VariantClear(&value);
        return FAILED(hr) ? fail(hr, excep) : S_OK;
    }

    // From here on, gets and method calls take no named arguments.
    if (params->cNamedArgs)
        return DISP_E_NONAMEDARGS;

    if (e->kind == DispKind::Property) {
        // A property also answers DISPATCH_METHOD, so callers such as getProperty that pass both
        // get and method flags are served.
        if (!(flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)))
            return DISP_E_MEMBERNOTFOUND;
        if (params->cArgs != 0)
            return DISP_E_BADPARAMCOUNT;
        VARIANT r;
        VariantInit(&r);
        // The getter receives r already tagged with the entry's declared type.
        r.vt = e->type;
        HRESULT hr = e->get(self, &r);
        if (FAILED(hr)) {
            VariantInit(&r);
            return fail(hr, excep);
        }
        // The value passes to the caller by bitwise copy, which moves ownership; with no result
        // slot the value is freed instead.
        if (result)
            std::memcpy(result, &r, sizeof r);
        else
            VariantClear(&r);
        return S_OK;
    }

    if (!(flags & DISPATCH_METHOD))
        return DISP_E_MEMBERNOTFOUND;
    if (params->cArgs != e->paramCount)
        return DISP_E_BADPARAMCOUNT;
    // Converted arguments are stored in a fixed local array of eight, in declared parameter order.
    VARIANT args[8];
    UINT n = e->paramCount;
    for (UINT i = 0; i < n; ++i)
        VariantInit(&args[i]);
    HRESULT hr = S_OK;
    // With n = 3, declared parameter 0 comes from rgvarg[2] and parameter 2 from rgvarg[0]. argErr
    // reports the rgvarg slot.
    for (UINT i = 0; i < n; ++i) {
        UINT slot = n - 1 - i; // rgvarg holds the arguments last first
        hr = convertArg(params->rgvarg[slot], e->params[i], args[i]);
        if (FAILED(hr)) {
            if (argErr)
                *argErr = slot;
            break;
        }
    }
    VARIANT r;
    VariantInit(&r);
    // The method runs only if every argument converted. A conversion failure still falls through
    // to the cleanup below.
    if (SUCCEEDED(hr)) {
        r.vt = e->type;
        hr = e->call(self, args, &r);
        if (FAILED(hr)) {
            VariantInit(&r);
            hr = fail(hr, excep);
        } else {
            // Success codes such as S_FALSE from the method are turned into S_OK.
            hr = S_OK;
        }
    }
    // Converted arguments are freed here on every path, whether the call ran or a conversion
    // failed.
    for (UINT i = 0; i < n; ++i)
        VariantClear(&args[i]);
    if (SUCCEEDED(hr) && result)
        std::memcpy(result, &r, sizeof r);
    else
        VariantClear(&r);
    return hr;
}

// DISPATCH_METHOD is set alongside the get flag so objects that expose the value as a method
// without parameters also answer. result is initialised first so clearing it after a failure is
// valid.
HRESULT getProperty(IDispatch* d, DISPID id, VARIANT* result)
{
    if (!d || !result)
        return E_POINTER;
    VariantInit(result);
    DISPPARAMS p{nullptr, nullptr, 0, 0};
    return d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET | DISPATCH_METHOD, &p, result, nullptr,
                     nullptr);
}

HRESULT putProperty(IDispatch* d, DISPID id, const VARIANT& value)
{
    if (!d)
        return E_POINTER;
    VARIANT arg;
    std::memcpy(&arg, &value, sizeof arg); // borrowed: the callee copies
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS p{&arg, &named, 1, 1};
    // Object values are sent first as DISPATCH_PROPERTYPUTREF. If the member rejects that with
    // DISP_E_MEMBERNOTFOUND, the same argument is retried as a plain put.
    WORD flags = (value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN) ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
    HRESULT hr = d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &p, nullptr, nullptr, nullptr);
    if (hr == DISP_E_MEMBERNOTFOUND && flags == DISPATCH_PROPERTYPUTREF)
        hr = d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &p, nullptr, nullptr, nullptr);
    return hr;
}

HRESULT callMethod(IDispatch* d, DISPID id, std::span<const VARIANT> args, VARIANT* result)
{
    if (!d)
        return E_POINTER;
    // Arguments arrive in natural order and are reversed because rgvarg lists them last first; {a,
    // b, c} becomes {c, b, a}.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend()); // borrowed copies
    DISPPARAMS p{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    if (result)
        VariantInit(result);
    EXCEPINFO excep{};
    HRESULT hr = d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &p, result, &excep, nullptr);
    // The exception strings are freed here and only scode survives. A failing scode replaces
    // DISP_E_EXCEPTION; a success or zero scode leaves DISP_E_EXCEPTION as the result.
    if (hr == DISP_E_EXCEPTION) {
        SysFreeString(excep.bstrSource);
        SysFreeString(excep.bstrDescription);
        SysFreeString(excep.bstrHelpFile);
        if (FAILED(excep.scode))
            hr = excep.scode;
    }
    return hr;
}

HRESULT callMethod(IDispatch* d, DISPID id, std::initializer_list<Variant> args, VARIANT* result)
{
    // Each Variant is converted to a plain VARIANT that shares its contents. args outlives the
    // inner call, so these values stay valid throughout it.
    std::vector<VARIANT> plain;
    for (const Variant& v : args)
        plain.push_back(v); // borrowed: `args` owns them
    return callMethod(d, id, std::span<const VARIANT>(plain), result);
}

HRESULT idOfName(IDispatch* d, std::u16string_view name, DISPID* id)
{
    if (!d || !id)
        return E_POINTER;
    // GetIDsOfNames takes a non-const LPOLESTR array, and a string_view need not be
    // null-terminated, so the name is first copied into an owned u16string.
    std::u16string copy(name);
    LPOLESTR names[1] = {copy.data()};
    return d->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, id);
}

} // namespace com
