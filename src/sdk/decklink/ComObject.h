#pragma once
// Reference counting shared by every object of the facade, and a small owning pointer.

#include "sdk/decklink/DeckLinkAPI.h"

#include <atomic>
#include <initializer_list>
#include <utility>

namespace decklink {

// Counts references for all interfaces of `Derived`; the last Release deletes the object.
template <typename Derived, typename... Interfaces>
class ComObject : public Interfaces... {
public:
    ULONG AddRef() override { return refs_.fetch_add(1) + 1; }
    ULONG Release() override
    {
        const ULONG left = refs_.fetch_sub(1) - 1;
        if (left == 0)
            delete static_cast<Derived*>(this);
        return left;
    }

protected:
    ComObject() = default;
    ~ComObject() = default;

    struct Answer {
        const DLInterfaceId& iid;
        IUnknown* iface; // the interface itself, seen as its IUnknown base
    };
    // QueryInterface from a table of the object's interfaces; IUnknown gives the first.
    static HRESULT answer(REFIID iid, void** out, std::initializer_list<Answer> answers)
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        for (const auto& a : answers) {
            if (iid == a.iid || (iid == IID_IUnknown && &a == answers.begin())) {
                a.iface->AddRef();
                *out = a.iface;
                return S_OK;
            }
        }
        return E_NOINTERFACE;
    }

private:
    std::atomic<ULONG> refs_{1};
};

// Owns one reference of a COM object.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    // Takes a reference of its own.
    explicit ComPtr(T* p) : p_(p)
    {
        if (p_)
            p_->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.p_) {}
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(p_, other.p_);
        return *this;
    }
    ~ComPtr()
    {
        if (p_)
            p_->Release();
    }

    // Takes over a reference the caller already holds (a new object, an out pointer).
    static ComPtr adopt(T* p)
    {
        ComPtr c;
        c.p_ = p;
        return c;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Hands the reference to the caller.
    T* detach() { return std::exchange(p_, nullptr); }

private:
    T* p_ = nullptr;
};

} // namespace decklink
