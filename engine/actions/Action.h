// Base of every action: something that changes a node over time.
//
// An action runs on one target at a time. The action manager (or a composite action such
// as a sequence) calls startWithTarget(), then advance(dt) every frame until isDone(),
// then stop(). Time is exact: an action handed more time than it needs ends exactly in its
// end state and reports the unused part, which a sequence hands on to its next action.
// stop() may come early (the node's actions were stopped): a stopped action never runs
// again, so a call-back that has not run yet is dropped.
#pragma once

#include "base/Ref.h"

namespace qe {

class Node;

class Action : public Ref {
public:
    static constexpr int kNoTag = -1;

    // Binds the action to `target` and resets it to its start. The target is not retained
    // here: the action manager keeps targets with running actions alive.
    virtual void startWithTarget(Node* target);
    // Advances by `dt` seconds. Returns the part of `dt` not needed (positive only once the
    // action is done).
    virtual float advance(float dt) = 0;
    void step(float dt) { advance(dt); }
    virtual bool isDone() const = 0;
    // Unbinds the target. Composite actions stop their running parts too.
    virtual void stop();

    // The target while started and not stopped; null otherwise.
    Node* target() const { return target_; }
    // Seconds from start to end; infinite for actions that never end.
    float duration() const { return duration_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    float duration_ = 0;

private:
    int tag_ = kNoTag;
};

}  // namespace qe
