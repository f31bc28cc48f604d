/*
 * Each update sets the offset directly from the start captured when the action begins, so the path
 * depends on where the view stood then, not when the action was created.
 */
#include "ui/ScrollOffsetTo.h"

#include "base/Log.h"
#include "ui/ScrollView.h"

namespace qe {

ScrollOffsetTo* ScrollOffsetTo::create(float seconds, Vec2 offset) {
    return make<ScrollOffsetTo>(seconds, offset);
}

bool ScrollOffsetTo::init(float seconds, Vec2 offset) {
    setDuration(seconds);
    destination_ = offset;
    return true;
}

void ScrollOffsetTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (auto* view = dynamic_cast<ScrollView*>(target)) {
        start_ = view->contentOffset();
    } else if (target) {
        log("scroll offset animation: the target is not a scroll view; nothing moves");
    }
}

void ScrollOffsetTo::update(float t) {
    auto* view = dynamic_cast<ScrollView*>(target());
    if (!view)
        return;
    // applyAnimatedOffset is used because setContentOffset would stop this very action by its tag.
    // From y 0 to -100, t = 0.25 gives -25.
    view->applyAnimatedOffset(start_ + (destination_ - start_) * t);
}

}  // namespace qe
