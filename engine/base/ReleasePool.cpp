#include "base/ReleasePool.h"

#include <utility>

#include "base/Ref.h"

namespace qe {

ReleasePool& ReleasePool::shared() {
    static ReleasePool* pool = new ReleasePool();
    return *pool;
}

void ReleasePool::add(Ref* object) {
    objects_.push_back(object);
}

void ReleasePool::drain() {
    if (draining_)
        return;
    draining_ = true;
    // A destructor may autorelease other objects; those wait for the next drain.
    std::vector<Ref*> batch = std::exchange(objects_, {});
    for (Ref* object : batch)
        object->release();
    draining_ = false;
}

}  // namespace qe
