// The per-frame automatic release pool. The director drains it once a frame, after the
// scheduler has run and pending page changes are applied.
#pragma once

#include <vector>

namespace qe {

class Ref;

class ReleasePool {
public:
    static ReleasePool& shared();

    // Takes over one reference of `object`; released at the next drain().
    void add(Ref* object);
    // Releases every reference handed over so far. Objects autoreleased while draining
    // are kept for the next drain.
    void drain();
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    bool draining_ = false;
};

}  // namespace qe
