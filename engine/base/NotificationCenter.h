// Named notifications on the main thread: a poster names an event and may pass an object;
// every observer of that name is called in the order it was added.
//
// Observers are identified by an owner pointer (usually the node that observes) and the
// name. Adding or removing observers while a notification is being posted is safe: an
// observer removed during a post is not called afterwards, one added during a post is
// first called by the next post. An owner must remove its observers before it dies.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qe {

class Ref;

class NotificationCenter {
public:
    // Called with the posted object (may be null); the object stays alive during the call.
    using Handler = std::function<void(Ref* object)>;

    static NotificationCenter& shared();

    // Observes `name` for `owner`. False, and nothing changes, when that owner already
    // observes that name or the handler is empty.
    bool addObserver(const void* owner, const std::string& name, Handler handler);
    // Stops `owner` observing `name`; nothing when it did not.
    void removeObserver(const void* owner, const std::string& name);
    // Stops every observation of `owner`. Returns how many there were.
    int removeAllObservers(const void* owner);
    bool isObserving(const void* owner, const std::string& name) const;

    // Calls every observer of `name` with `object` (retained during the post).
    void post(const std::string& name, Ref* object = nullptr);

private:
    struct Observer {
        const void* owner;
        std::string name;
        Handler handler;
        bool active = true;
    };
    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace qe
