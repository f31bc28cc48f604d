/*
 * Plays a list of sprite frames as one interval action. init drops null frames and turns the
 * delays into running end points between 0 and 1, which update searches with the action's progress
 * to choose the frame for the target sprite. Creating by name reads the shared cache at once, so
 * the sheet must be added beforehand.
 */
#include "ui/FrameAnimation.h"

#include <algorithm>
#include <cstdio>

#include "base/Log.h"
#include "ui/Sprite.h"
#include "ui/SpriteFrameCache.h"

namespace qe {

FrameAnimation* FrameAnimation::create(const std::vector<Frame>& frames, float delayPerUnit) {
    return make<FrameAnimation>(frames, delayPerUnit);
}

FrameAnimation* FrameAnimation::create(const std::vector<SpriteFrame*>& frames, float delayUnits,
                                       float delayPerUnit) {
    std::vector<Frame> list;
    for (SpriteFrame* f : frames)
        list.push_back({f, delayUnits});
    return create(list, delayPerUnit);
}

FrameAnimation* FrameAnimation::createWithFrameNames(const std::string& format, int first, int last,
                                                     float delayUnits, float delayPerUnit) {
    std::vector<Frame> list;
    // Both ends are included: 1 to 7 gives seven names, and first above last gives none.
    for (int i = first; i <= last; ++i) {
        char name[256];
        std::snprintf(name, sizeof name, format.c_str(), i);
        list.push_back({SpriteFrameCache::shared().frame(name), delayUnits});
    }
    return create(list, delayPerUnit);
}

bool FrameAnimation::init(const std::vector<Frame>& frames, float delayPerUnit) {
    float total = 0;
    for (const Frame& f : frames) {
        if (!f.frame) {
            log("frame animation: a missing frame was left out");
            continue;
        }
        // Negative delays become 0, so the end points never go backwards, which the search in
        // update relies on.
        frames_.push_back({f.frame, std::max(0.0f, f.delayUnits)});
        total += frames_.back().delayUnits;
    }
    delayPerUnit_ = std::max(0.0f, delayPerUnit);
    setDuration(total * delayPerUnit_);
    float end = 0;
    for (const Frame& f : frames_) {
        end += f.delayUnits;
        // Delays 1, 1 and 2 give 0.25, 0.5 and 1. When all are zero, each end is 1, which avoids
        // dividing by zero.
        ends_.push_back(total > 0 ? end / total : 1.0f);
    }
    return true;
}

void FrameAnimation::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Matches no index, so the first update sets a frame on a repeated run too.
    shown_ = -1;
    if (target && !dynamic_cast<Sprite*>(target))
        log("frame animation: the target is not a sprite; nothing shows");
}

void FrameAnimation::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target());
    if (!sprite || frames_.empty())
        return;
    // The frame whose span holds t; the last one from its start through t = 1.
    int index = static_cast<int>(frames_.size()) - 1;
    for (int i = 0; i < index; ++i) {
        // A t exactly on an end point belongs to the next frame.
        if (t < ends_[i]) {
            index = i;
            break;
        }
    }
    if (index != shown_) {
        shown_ = index;
        sprite->setSpriteFrame(frames_[index].frame.get());
    }
}

}  // namespace qe
