// A reference-holding smart pointer in the manner of C++/WinRT's com_ptr.
#pragma once

#include <cassert>
#include <utility>

#include "com/unknown.h"

namespace com {

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Adds a reference.
    explicit ComPtr(T* p) : p_(p)
    {
        if (p_)
            p_->AddRef();
    }
    ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ComPtr(const ComPtr<U>& o) : ComPtr(static_cast<T*>(o.get()))
    {
    }
    ComPtr& operator=(ComPtr o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }
    ~ComPtr() { reset(); }

    // Takes over a reference the caller already owns.
    static ComPtr attach(T* p)
    {
        ComPtr r;
        r.p_ = p;
        return r;
    }
    T* detach() { return std::exchange(p_, nullptr); }
    void reset()
    {
        if (T* p = std::exchange(p_, nullptr))
            p->Release();
    }
    T* get() const { return p_; }
    T* operator->() const
    {
        assert(p_);
        return p_;
    }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // The address to receive an out-parameter; the pointer must be empty.
    T** put()
    {
        assert(!p_ && "put() on a ComPtr that holds a reference");
        return &p_;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }
    // Hands out a new reference (for out-parameters).
    T* copy() const
    {
        if (p_)
            p_->AddRef();
        return p_;
    }
    HRESULT copyTo(T** out) const
    {
        if (!out)
            return E_POINTER;
        *out = copy();
        return S_OK;
    }

    // QueryInterface; empty when the object does not answer.
    template <class I>
    ComPtr<I> as() const
    {
        ComPtr<I> r;
        if (p_)
            p_->QueryInterface(I::iid, r.put_void());
        return r;
    }
    template <class I>
    HRESULT as(ComPtr<I>& out) const
    {
        out.reset();
        if (!p_)
            return E_POINTER;
        return p_->QueryInterface(I::iid, out.put_void());
    }

    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.p_ == b.p_; }
    friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.p_ == nullptr; }

private:
    T* p_ = nullptr;
};

} // namespace com
