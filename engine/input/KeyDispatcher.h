// Hands key presses to the registered handlers in order of registration. Handlers may be
// added or removed from inside a call; an added one first sees the next key.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "input/KeyHandler.h"

namespace qe {

class KeyDispatcher {
public:
    // Not owned; the handler must remove itself before it dies.
    void add(KeyHandler* handler);
    void remove(KeyHandler* handler);
    void removeAll();
    bool contains(const KeyHandler* handler) const;
    // Delivers `key` to every handler that `accepts` (all when empty); `typed` is the
    // character of Key::Typed.
    void dispatch(Key key, const std::function<bool(KeyHandler*)>& accepts = {}, char typed = 0);

private:
    struct Entry {
        KeyHandler* handler;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace qe
