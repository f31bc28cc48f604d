/*
 * Routes each touch phase in two passes: through the targeted handlers, then, unless the touch is
 * swallowed, through the standard ones. Each pass walks a sorted copy that shares its entries with
 * the list, so handlers can change the list during a call and removals still show. An entry holds
 * the ids of the touches it claimed until they end or are cancelled. swallowedTouches_ holds ids
 * apart from the entries, so the block outlasts the handler that caused it.
 */
#include "input/TouchDispatcher.h"

#include <algorithm>

#include "base/Ref.h"
#include "base/RefPtr.h"
#include "input/Touch.h"
#include "input/TouchHandler.h"

namespace qe {

void TouchDispatcher::add(TouchHandler* handler, int priority, bool swallows, bool targeted) {
    if (!handler)
        return;
    // A handler that changes its priority or swallowing keeps the touches it holds.
    std::set<int> claimed;
    if (Entry* old = live(handler))
        claimed = old->claimed;
    // The claims are copied before this, because erasing the old entry can free it.
    remove(handler);
    auto entry = std::make_shared<Entry>();
    entry->claimed = std::move(claimed);
    entry->handler = handler;
    entry->priority = priority;
    entry->swallows = swallows;
    entry->targeted = targeted;
    // A fresh number on every registration: a handler registered again goes behind others of equal
    // priority.
    entry->arrival = nextArrival_++;
    entries_.push_back(std::move(entry));
}

// The pointer is good only while the entry stays in entries_.
TouchDispatcher::Entry* TouchDispatcher::live(const TouchHandler* handler) const {
    for (const auto& e : entries_) {
        if (e->handler == handler)
            return e.get();
    }
    return nullptr;
}

void TouchDispatcher::addTargeted(TouchHandler* handler, int priority, bool swallows) {
    add(handler, priority, swallows, true);
}

void TouchDispatcher::addStandard(TouchHandler* handler, int priority) {
    add(handler, priority, false, false);
}

void TouchDispatcher::remove(TouchHandler* handler) {
    std::erase_if(entries_, [&](const auto& e) {
        if (e->handler != handler)
            return false;
        // Set before the erase, since a dispatch under way may still hold this entry in its
        // snapshot.
        e->removed = true;
        return true;
    });
}

void TouchDispatcher::removeAll() {
    for (auto& e : entries_)
        e->removed = true;
    entries_.clear();
    swallowedTouches_.clear();
}

bool TouchDispatcher::contains(const TouchHandler* handler) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->handler == handler; });
}

std::vector<std::shared_ptr<TouchDispatcher::Entry>> TouchDispatcher::sortedSnapshot(bool targeted) const {
    std::vector<std::shared_ptr<Entry>> list;
    for (const auto& e : entries_) {
        if (e->targeted == targeted)
            list.push_back(e);
    }
    // Arrival numbers differ, so equal priorities still have a fixed order and a stable sort is
    // not needed.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->arrival < b->arrival;
    });
    return list;
}

void TouchDispatcher::dispatch(TouchPhase phase, Touch& touch) {
    // A handler may release the touch during its call; this reference keeps it valid for the rest
    // of the walk.
    RefPtr<Touch> keepTouch(&touch);
    const TouchEvent event(phase, {&touch});
    const int id = touch.id();
    bool swallowed = false;

    for (const auto& entry : sortedSnapshot(true)) {
        if (entry->removed)
            continue;
        RefPtr<Ref> keepOwner(entry->handler->touchHandlerOwner());
        if (phase == TouchPhase::Began) {
            if (entry->handler->touchBegan(touch, event)) {
                // Re-registered from inside the call: the claim goes to the new registration.
                if (Entry* holder = entry->removed ? live(entry->handler) : entry.get())
                    holder->claimed.insert(id);
                swallowed = entry->swallows;
            }
        } else if (entry->claimed.count(id)) {
            const bool last = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
            // Dropped before the callback, so a handler that registers again from inside it does
            // not carry over a finished touch.
            if (last)
                entry->claimed.erase(id);
            swallowed = entry->swallows;
            if (phase == TouchPhase::Moved) {
                entry->handler->touchMoved(touch, event);
            } else if (phase == TouchPhase::Ended) {
                entry->handler->touchEnded(touch, event);
            } else {
                entry->handler->touchCancelled(touch, event);
            }
        }
        // Handlers earlier in the order have already had this phase; later ones can neither claim
        // the touch nor see it.
        if (swallowed)
            break;
    }
    // A touch swallowed at began stays away from standard handlers to its end, even when
    // its claimer is gone meanwhile.
    const bool last = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    // A new touch may reuse an id, so began settles its state afresh in either case.
    if (phase == TouchPhase::Began) {
        if (swallowed)
            swallowedTouches_.insert(id);
        else
            swallowedTouches_.erase(id);
    }
    // If touch 3 is swallowed at began and its handler is then removed, a move finds no claimer
    // and `swallowed` stays false, but the set still holds 3 and stops it here. The end is stopped
    // too and then forgets the id.
    if (swallowed || swallowedTouches_.count(id)) {
        if (last)
            swallowedTouches_.erase(id);
        return;
    }

    for (const auto& entry : sortedSnapshot(false)) {
        if (entry->removed)
            continue;
        RefPtr<Ref> keepOwner(entry->handler->touchHandlerOwner());
        switch (phase) {
            case TouchPhase::Began:
                entry->handler->touchBegan(touch, event);
                break;
            case TouchPhase::Moved:
                entry->handler->touchMoved(touch, event);
                break;
            case TouchPhase::Ended:
                entry->handler->touchEnded(touch, event);
                break;
            case TouchPhase::Cancelled:
                entry->handler->touchCancelled(touch, event);
                break;
        }
    }
}

}  // namespace qe
