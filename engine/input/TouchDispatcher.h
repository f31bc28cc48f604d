// Hands touches to handlers in priority order (smaller first, then order of arrival).
//
// A targeted handler that claims a touch at began gets its moves and end. If that handler
// swallows, no later handler sees the touch at all: neither later targeted handlers nor
// standard ones. Registering a handler again (new priority or swallowing) keeps its claims. Handlers may be
// added or removed from inside a call: a removed handler gets nothing more, an added one first sees the next
// touch event.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "input/TouchEvent.h"

namespace qe {

class Touch;
class TouchHandler;

class TouchDispatcher {
public:
    // Registers `handler` (not owned; it must remove itself before it dies). A handler
    // registered again has its old registration replaced.
    void addTargeted(TouchHandler* handler, int priority, bool swallows);
    void addStandard(TouchHandler* handler, int priority);
    void remove(TouchHandler* handler);
    void removeAll();
    bool contains(const TouchHandler* handler) const;

    // Delivers one phase of `touch`.
    void dispatch(TouchPhase phase, Touch& touch);
    // Sends touchCancelled for `touch` to every handler that holds it.
    void cancel(Touch& touch) { dispatch(TouchPhase::Cancelled, touch); }

private:
    struct Entry {
        TouchHandler* handler;
        int priority;
        bool swallows;
        bool targeted;
        unsigned long long arrival;
        bool removed = false;
        std::set<int> claimed;
    };
    void add(TouchHandler* handler, int priority, bool swallows, bool targeted);
    Entry* live(const TouchHandler* handler) const;
    std::vector<std::shared_ptr<Entry>> sortedSnapshot(bool targeted) const;

    std::vector<std::shared_ptr<Entry>> entries_;
    std::set<int> swallowedTouches_;
    unsigned long long nextArrival_ = 0;
};

}  // namespace qe
