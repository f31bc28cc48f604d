/*
 * Keeps observers in one list, in the order they were added, and calls those whose name matches a
 * post. They are held by shared pointer so that post() can walk a snapshot while handlers change
 * the list; removal also clears an observer's active flag, which the snapshot still sees.
 */
#include "base/NotificationCenter.h"

#include <algorithm>

#include "base/RefPtr.h"

namespace qe {

NotificationCenter& NotificationCenter::shared() {
    // Never deleted, so it stays usable while other statics are destroyed at exit.
    static NotificationCenter* instance = new NotificationCenter();
    return *instance;
}

bool NotificationCenter::addObserver(const void* owner, const std::string& name, Handler handler) {
    if (!handler || isObserving(owner, name))
        return false;
    observers_.push_back(std::make_shared<Observer>(Observer{owner, name, std::move(handler)}));
    return true;
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    std::erase_if(observers_, [&](const std::shared_ptr<Observer>& o) {
        if (o->owner != owner || o->name != name)
            return false;
        o->active = false;
        return true;
    });
}

int NotificationCenter::removeAllObservers(const void* owner) {
    return static_cast<int>(std::erase_if(observers_, [&](const std::shared_ptr<Observer>& o) {
        if (o->owner != owner)
            return false;
        o->active = false;
        return true;
    }));
}

bool NotificationCenter::isObserving(const void* owner, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(), [&](const std::shared_ptr<Observer>& o) {
        return o->owner == owner && o->name == name;
    });
}

void NotificationCenter::post(const std::string& name, Ref* object) {
    // Without this reference, a handler that drops the last one would leave later handlers a dead
    // object.
    const RefPtr<Ref> keepAlive(object);
    // A snapshot: handlers may add or remove observers (themselves included) while we loop.
    std::vector<std::shared_ptr<Observer>> targets;
    for (const auto& o : observers_) {
        if (o->name == name)
            targets.push_back(o);
    }
    for (const auto& o : targets) {
        // If A's handler removes B, B is still in the snapshot and only this flag stops the call.
        if (o->active)
            o->handler(object);
    }
}

}  // namespace qe
