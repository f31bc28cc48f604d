/*
 * Deletes an object when its count reaches zero, or hands a reference to the shared pool.
 */
#include "base/Ref.h"

#include "base/ReleasePool.h"

namespace qe {

void Ref::release() {
    assert(refCount_ > 0 && "release() on a destroyed object");
    if (--refCount_ == 0)
        delete this;
}

Ref* Ref::autorelease() {
    ReleasePool::shared().add(this);
    return this;
}

}  // namespace qe
