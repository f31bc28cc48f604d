/*
 * Stores either kind of function as one taking a node and calls it from advance(), which uses no
 * time.
 */
#include "actions/CallBack.h"

namespace qe {

CallBack* CallBack::create(std::function<void()> fn) {
    // Wrapped in the lambda, an empty function would pass the test in advance() and throw when
    // called.
    if (!fn)
        return make<CallBack>(std::function<void(Node*)>());
    return make<CallBack>(std::function<void(Node*)>([fn = std::move(fn)](Node*) { fn(); }));
}

CallBack* CallBack::create(std::function<void(Node*)> fn) {
    return make<CallBack>(std::move(fn));
}

bool CallBack::init(std::function<void(Node*)> fn) {
    fn_ = std::move(fn);
    return true;
}

void CallBack::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

float CallBack::advance(float dt) {
    if (done_ || !target_)
        return dt;
    done_ = true;
    if (fn_)
        fn_(target_);
    return dt;
}

}  // namespace qe
