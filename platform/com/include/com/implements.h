// One template writes a class's IUnknown, in the manner of C++/WinRT:
//
//   struct Greeter : com::implements<Greeter, IGreeter, IPersistStreamInit> { ... };
//   com::ComPtr<Greeter> g = com::make<Greeter>(args...);
//
// QueryInterface answers IUnknown (always with the first interface's pointer,
// so identity holds), every listed interface and each interface's parents
// (IDispatch for a dispinterface, IPersist for IPersistStreamInit). A class
// can answer more identifiers by defining
//   HRESULT queryInterfaceExtra(REFIID, void**)
// Each live object holds one count on its module (DllCanUnloadNow); a class
// that must not (a class factory, a cached internal) declares
//   static constexpr bool countsInModule = false;
#pragma once

#include <atomic>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "com/ptr.h"
#include "com/unknown.h"

#define COM_HIDDEN __attribute__((visibility("hidden")))

namespace com {

// The count of live objects and server locks of the module this header is
// compiled into. Hidden visibility gives every shared library (and the
// executable) its own, which is what DllCanUnloadNow must report.
COM_HIDDEN inline std::atomic<long> moduleCount{0};
COM_HIDDEN inline void moduleLock() { ++moduleCount; }
COM_HIDDEN inline void moduleUnlock() { --moduleCount; }
COM_HIDDEN inline HRESULT moduleCanUnloadNow() { return moduleCount.load() == 0 ? S_OK : S_FALSE; }

namespace detail {
template <class I>
bool answers(REFIID riid)
{
    if (riid == I::iid)
        return true;
    if constexpr (!std::is_void_v<typename I::Base>)
        return answers<typename I::Base>(riid);
    return false;
}

// A mixin that implements several interfaces at once (com::OleControl)
// names them in `using Interfaces = std::tuple<I1, I2, ...>;`.
template <class M>
concept Mixin = requires
{
    typename M::Interfaces;
};

template <class M, class Tuple>
struct MixinFind;
template <class M, class... Is>
struct MixinFind<M, std::tuple<Is...>> {
    static bool find(M* m, REFIID riid, void** ppv) { return (tryOne<Is>(m, riid, ppv) || ...); }
    template <class I>
    static bool tryOne(M* m, REFIID riid, void** ppv)
    {
        if (!answers<I>(riid))
            return false;
        *ppv = static_cast<I*>(m);
        return true;
    }
};

template <class T>
constexpr bool countsInModule()
{
    if constexpr (requires { T::countsInModule; })
        return T::countsInModule;
    else
        return true;
}
} // namespace detail

template <class Derived, class First, class... Rest>
class implements : public First, public Rest... {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (riid == IUnknown::iid) {
            *ppv = identity();
        } else if (!find<First, Rest...>(riid, ppv)) {
            if constexpr (requires(Derived & d) { d.queryInterfaceExtra(riid, ppv); }) {
                HRESULT hr = static_cast<Derived*>(this)->queryInterfaceExtra(riid, ppv);
                if (FAILED(hr))
                    *ppv = nullptr;
                if (!*ppv)
                    return FAILED(hr) ? hr : E_NOINTERFACE;
                return S_OK; // queryInterfaceExtra added its reference
            }
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ULONG n = --refs_;
        if (n == 0)
            delete this;
        return n;
    }

    // The object's identity as IUnknown, without a new reference.
    IUnknown* identity()
    {
        if constexpr (detail::Mixin<First>)
            return static_cast<IUnknown*>(
                static_cast<std::tuple_element_t<0, typename First::Interfaces>*>(static_cast<First*>(this)));
        else
            return static_cast<IUnknown*>(static_cast<First*>(this));
    }

protected:
    implements()
    {
        if constexpr (detail::countsInModule<Derived>())
            moduleLock();
    }
    implements(const implements&) = delete;
    implements& operator=(const implements&) = delete;
    virtual ~implements()
    {
        if constexpr (detail::countsInModule<Derived>())
            moduleUnlock();
    }
    ULONG refCount() const { return refs_; }

private:
    template <class I, class... More>
    bool find(REFIID riid, void** ppv)
    {
        if constexpr (detail::Mixin<I>) {
            if (detail::MixinFind<I, typename I::Interfaces>::find(static_cast<I*>(this), riid, ppv))
                return true;
        } else if (detail::answers<I>(riid)) {
            *ppv = static_cast<I*>(this);
            return true;
        }
        if constexpr (sizeof...(More) > 0)
            return find<More...>(riid, ppv);
        return false;
    }

    std::atomic<ULONG> refs_{1};
};

// The only way to create an implementation object: the reference count starts
// at one and belongs to the returned pointer.
template <class T, class... Args>
ComPtr<T> make(Args&&... args)
{
    return ComPtr<T>::attach(new T(std::forward<Args>(args)...));
}

// Creates a T and hands out the interface I (QueryInterface), as a class
// factory's CreateInstance does.
template <class T, class... Args>
HRESULT makeAndQuery(REFIID riid, void** ppv, Args&&... args)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    T* obj = new (std::nothrow) T(std::forward<Args>(args)...);
    if (!obj)
        return E_OUTOFMEMORY;
    HRESULT hr = obj->QueryInterface(riid, ppv);
    obj->Release();
    return hr;
}

} // namespace com
