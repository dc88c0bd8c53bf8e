// IDispatch from a table, so that a class never hand-writes Invoke:
//
//   struct Greeter : com::implements<Greeter, com::dispatch<Greeter, IGreeterDisp>> {
//     HRESULT get_Name(BSTR* out);
//     HRESULT put_Name(BSTR value);
//     HRESULT get_Visible(VARIANT_BOOL* out);
//     HRESULT put_Visible(VARIANT_BOOL value);
//     HRESULT Greet(BSTR who, LONG times, BSTR* result);
//     HRESULT AboutBox();
//     static com::DispTable dispatchTable() {
//       using D = com::disp<Greeter>;
//       static const com::DispEntry table[] = {
//         D::property<&Greeter::get_Name, &Greeter::put_Name>(1, u"Name"),
//         D::property<&Greeter::get_Visible, &Greeter::put_Visible>(2, u"Visible", VT_BOOL),
//         D::method<&Greeter::Greet>(3, u"Greet"),
//         D::method<&Greeter::AboutBox>(DISPID_ABOUTBOX, u"AboutBox"),
//       };
//       return table;
//     }
//   };
//
// Types map as: SHORT VT_I2 (VT_BOOL when the entry says so: VARIANT_BOOL is
// the same C++ type), LONG VT_I4, ULONG/OLE_COLOR VT_I4 (as the stock colour
// properties travel), DOUBLE VT_R8, FLOAT VT_R4, CY VT_CY, BSTR VT_BSTR,
// IDispatch* VT_DISPATCH, IUnknown* VT_UNKNOWN. A method's last parameter is
// its result when it is a pointer to one of those types.
//
// Invoke accepts DISPATCH_METHOD, DISPATCH_PROPERTYGET (both together for a
// method or a property get), DISPATCH_PROPERTYPUT / PUTREF with the one named
// argument DISPID_PROPERTYPUT. Arguments (also VT_BYREF ones) are converted to
// the member's types with VariantChangeType; a failed conversion returns its
// error with *puArgErr naming the argument. A member that fails makes Invoke
// return DISP_E_EXCEPTION with EXCEPINFO.scode set, or the member's own
// HRESULT when the caller passed no EXCEPINFO.
#pragma once

#include <initializer_list>
#include <span>
#include <tuple>
#include <type_traits>

#include "com/bstr.h"
#include "com/unknown.h"
#include "com/variant.h"

namespace com {

enum class DispKind : std::uint8_t { Property, Method };

struct DispEntry {
    DISPID id;
    const char16_t* name;
    DispKind kind;
    VARTYPE type; // property type, or method result type (VT_EMPTY: no result)
    UINT paramCount;
    VARTYPE params[8];
    HRESULT (*get)(void* self, VARIANT* result);                 // property
    HRESULT (*put)(void* self, VARIANT* value);                  // property; value converted; null: read-only
    HRESULT (*call)(void* self, VARIANT* args, VARIANT* result); // method; args in declaration order
};
using DispTable = std::span<const DispEntry>;

// The table-driven parts of IDispatch, over any object pointer.
HRESULT dispGetIDsOfNames(DispTable table, LPOLESTR* names, UINT count, DISPID* ids);
HRESULT dispInvoke(void* self, DispTable table, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excep, UINT* argErr);
const DispEntry* dispFind(DispTable table, DISPID id);

// ---- type mapping

template <class X>
struct VarTraits;
template <>
struct VarTraits<SHORT> {
    static constexpr VARTYPE vt = VT_I2;
    static SHORT in(const VARIANT& v) { return v.iVal; }
    static void out(VARIANT* r, SHORT x) { r->iVal = x; }
};
template <>
struct VarTraits<LONG> {
    static constexpr VARTYPE vt = VT_I4;
    static LONG in(const VARIANT& v) { return v.lVal; }
    static void out(VARIANT* r, LONG x) { r->lVal = x; }
};
template <>
struct VarTraits<ULONG> {
    static constexpr VARTYPE vt = VT_I4;
    static ULONG in(const VARIANT& v) { return v.ulVal; }
    static void out(VARIANT* r, ULONG x) { r->ulVal = x; }
};
template <>
struct VarTraits<DOUBLE> {
    static constexpr VARTYPE vt = VT_R8;
    static DOUBLE in(const VARIANT& v) { return v.dblVal; }
    static void out(VARIANT* r, DOUBLE x) { r->dblVal = x; }
};
template <>
struct VarTraits<FLOAT> {
    static constexpr VARTYPE vt = VT_R4;
    static FLOAT in(const VARIANT& v) { return v.fltVal; }
    static void out(VARIANT* r, FLOAT x) { r->fltVal = x; }
};
template <>
struct VarTraits<CY> {
    static constexpr VARTYPE vt = VT_CY;
    static CY in(const VARIANT& v) { return v.cyVal; }
    static void out(VARIANT* r, CY x) { r->cyVal = x; }
};
template <>
struct VarTraits<BSTR> {
    static constexpr VARTYPE vt = VT_BSTR;
    static BSTR in(const VARIANT& v) { return v.bstrVal; }
    static void out(VARIANT* r, BSTR x) { r->bstrVal = x; }
};
template <>
struct VarTraits<IDispatch*> {
    static constexpr VARTYPE vt = VT_DISPATCH;
    static IDispatch* in(const VARIANT& v) { return v.pdispVal; }
    static void out(VARIANT* r, IDispatch* x) { r->pdispVal = x; }
};
template <>
struct VarTraits<IUnknown*> {
    static constexpr VARTYPE vt = VT_UNKNOWN;
    static IUnknown* in(const VARIANT& v) { return v.punkVal; }
    static void out(VARIANT* r, IUnknown* x) { r->punkVal = x; }
};

template <class X>
concept Mappable = requires
{
    VarTraits<X>::vt;
};

namespace detail {

template <class F>
struct Member;
template <class C, class... A>
struct Member<HRESULT (C::*)(A...)> {
    using Class = C;
    using Args = std::tuple<A...>;
    static constexpr std::size_t arity = sizeof...(A);
};

template <class Tuple>
struct LastIsResult : std::false_type {
};
template <class... A>
requires(sizeof...(A) > 0) struct LastIsResult<std::tuple<A...>> {
    using Last = std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>;
    static constexpr bool value = std::is_pointer_v<Last> && Mappable<std::remove_pointer_t<Last>>;
};

template <class X>
using Plain = std::remove_cvref_t<X>;

template <class T, auto F, std::size_t... I>
HRESULT callWith(void* self, VARIANT* args, VARIANT* result, std::index_sequence<I...>)
{
    using M = Member<decltype(F)>;
    T* obj = static_cast<T*>(self);
    if constexpr (LastIsResult<typename M::Args>::value) {
        using R = std::remove_pointer_t<std::tuple_element_t<M::arity - 1, typename M::Args>>;
        R r{};
        HRESULT hr = (obj->*F)(VarTraits<Plain<std::tuple_element_t<I, typename M::Args>>>::in(args[I])..., &r);
        if (SUCCEEDED(hr))
            VarTraits<R>::out(result, r);
        return hr;
    } else {
        return (obj->*F)(VarTraits<Plain<std::tuple_element_t<I, typename M::Args>>>::in(args[I])...);
    }
}

template <class T, auto Get>
HRESULT getAdapter(void* self, VARIANT* result)
{
    using M = Member<decltype(Get)>;
    static_assert(M::arity == 1, "a property getter takes one out-pointer");
    using R = std::remove_pointer_t<std::tuple_element_t<0, typename M::Args>>;
    R r{};
    HRESULT hr = (static_cast<T*>(self)->*Get)(&r);
    if (SUCCEEDED(hr))
        VarTraits<R>::out(result, r);
    return hr;
}

template <class T, auto Put>
HRESULT putAdapter(void* self, VARIANT* value)
{
    using M = Member<decltype(Put)>;
    static_assert(M::arity == 1, "a property setter takes one value");
    using X = Plain<std::tuple_element_t<0, typename M::Args>>;
    return (static_cast<T*>(self)->*Put)(VarTraits<X>::in(*value));
}

} // namespace detail

// Builds the entries of class T's table (T is the class that lists
// com::dispatch<T, I>; members may be declared in a base of T).
template <class T>
struct disp {
    // A property with a getter `HRESULT get(X*)` and optionally a setter
    // `HRESULT put(X)`; `vt` overrides the mapped type (VT_BOOL for VARIANT_BOOL).
    template <auto Get, auto Put = nullptr>
    static DispEntry property(DISPID id, const char16_t* name, VARTYPE vt = VT_EMPTY)
    {
        using M = detail::Member<decltype(Get)>;
        static_assert(std::is_convertible_v<T*, typename M::Class*>);
        using R = std::remove_pointer_t<std::tuple_element_t<0, typename M::Args>>;
        DispEntry e{};
        e.id = id;
        e.name = name;
        e.kind = DispKind::Property;
        e.type = vt != VT_EMPTY ? vt : VarTraits<R>::vt;
        e.get = &detail::getAdapter<T, Get>;
        if constexpr (!std::is_null_pointer_v<decltype(Put)>)
            e.put = &detail::putAdapter<T, Put>;
        return e;
    }

    // A method `HRESULT f(A1, A2, ..., [R* result])`. `resultVt` and `paramVts`
    // override the mapped types (VT_BOOL for VARIANT_BOOL).
    template <auto F>
    static DispEntry method(DISPID id, const char16_t* name, VARTYPE resultVt = VT_EMPTY,
                            std::initializer_list<VARTYPE> paramVts = {})
    {
        using M = detail::Member<decltype(F)>;
        static_assert(std::is_convertible_v<T*, typename M::Class*>);
        constexpr bool hasResult = detail::LastIsResult<typename M::Args>::value;
        constexpr std::size_t n = hasResult ? M::arity - 1 : M::arity;
        static_assert(n <= 8, "at most 8 parameters");
        DispEntry e{};
        e.id = id;
        e.name = name;
        e.kind = DispKind::Method;
        e.paramCount = static_cast<UINT>(n);
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            ((e.params[I] = VarTraits<detail::Plain<std::tuple_element_t<I, typename M::Args>>>::vt), ...);
        }
        (std::make_index_sequence<n>{});
        std::size_t i = 0;
        for (VARTYPE v : paramVts)
            if (i < n)
                e.params[i++] = v;
        if constexpr (hasResult) {
            using R = std::remove_pointer_t<std::tuple_element_t<M::arity - 1, typename M::Args>>;
            e.type = resultVt != VT_EMPTY ? resultVt : VarTraits<R>::vt;
        } else {
            e.type = VT_EMPTY;
        }
        e.call = [](void* self, VARIANT* args, VARIANT* result) {
            return detail::callWith<T, F>(self, args, result, std::make_index_sequence<n>{});
        };
        return e;
    }
};

// Implements the IDispatch part of interface I (a dispinterface or a dual
// interface) from Derived::dispatchTable(). List it in implements<> in place
// of I: implements<Derived, com::dispatch<Derived, I>, ...>.
template <class Derived, class I>
class dispatch : public I {
public:
    static constexpr IID iid = I::iid;
    using Base = I;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override
    {
        if (!pctinfo)
            return E_POINTER;
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** pp) override
    {
        if (pp)
            *pp = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        return dispGetIDsOfNames(Derived::dispatchTable(), names, count, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* excep, UINT* argErr) override
    {
        if (riid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE; // reserved: must be IID_NULL
        return dispInvoke(static_cast<Derived*>(this), Derived::dispatchTable(), id, flags, params, result, excep,
                          argErr);
    }

protected:
    ~dispatch() = default;
};

// Late-bound calls from the client side.
HRESULT getProperty(IDispatch* d, DISPID id, VARIANT* result);
HRESULT putProperty(IDispatch* d, DISPID id, const VARIANT& value);
// args in declaration order (reversed into DISPPARAMS here).
HRESULT callMethod(IDispatch* d, DISPID id, std::span<const VARIANT> args = {}, VARIANT* result = nullptr);
HRESULT callMethod(IDispatch* d, DISPID id, std::initializer_list<Variant> args, VARIANT* result = nullptr);
HRESULT idOfName(IDispatch* d, std::u16string_view name, DISPID* id);

} // namespace com
