// Intrusive reference counting for engine objects.
//
// An object starts with one reference owned by whoever made it. `create(...)` functions
// hand that reference to the release pool, which drops it after the current frame, so an
// object that nobody retained by then is destroyed. Parents retain children, running
// actions retain their targets, the director retains the pages on its stack.
#pragma once

#include <cassert>
#include <cstdint>
#include <utility>

namespace qe {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    // Adds one reference.
    void retain() {
        assert(refCount_ > 0 && "retain() on a destroyed object");
        ++refCount_;
    }
    // Drops one reference; the object is deleted when the last one goes.
    void release();
    // Hands one reference to the release pool, which drops it when it is drained. Returns this.
    Ref* autorelease();
    int refCount() const { return refCount_; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    int refCount_ = 1;
};

}  // namespace qe

// Every create(...) builds through make<T> and Creatable<T, Base>.
#include "base/Create.h"
