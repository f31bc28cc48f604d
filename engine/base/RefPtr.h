// A strong reference to a Ref-counted object, for members that must keep one alive.
#pragma once

#include <cstddef>
#include <utility>

#include "base/Ref.h"

namespace qe {

// Holds one counted reference or null: construction from a raw pointer and copying retain, moving
// passes the reference on without touching the count, and destruction, reset() and assignment
// release what was held.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Retains `p` (which may be null).
    RefPtr(T* p) : p_(p) {
        if (p_)
            p_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.p_) {}
    RefPtr(RefPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(T* p) {
        // Retaining comes before releasing: reassigning the object already held, with a count of
        // 1, goes 1, 2, 1 instead of deleting it.
        if (p)
            p->retain();
        T* old = std::exchange(p_, p);
        if (old)
            old->release();
        return *this;
    }
    RefPtr& operator=(const RefPtr& other) { return *this = other.p_; }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(p_, std::exchange(other.p_, nullptr));
            if (old)
                old->release();
        }
        return *this;
    }

    void reset() {
        // Emptied before the release, so a destructor that reaches back here finds null.
        if (T* old = std::exchange(p_, nullptr))
            old->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

}  // namespace qe
