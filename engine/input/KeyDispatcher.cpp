/*
 * Delivers a key by walking a copy of the handler list, so a handler may change the real list in
 * mid-delivery. List and copy share their entries through shared pointers. Removal marks the entry
 * as well as dropping it, and a delivery under way then skips that handler.
 */
#include "input/KeyDispatcher.h"

#include <algorithm>

#include "base/Ref.h"
#include "base/RefPtr.h"

namespace qe {

void KeyDispatcher::add(KeyHandler* handler) {
    // A second add is ignored, so the handler keeps its first place and gets a key once.
    if (!handler || contains(handler))
        return;
    entries_.push_back(std::make_shared<Entry>(Entry{handler}));
}

void KeyDispatcher::remove(KeyHandler* handler) {
    std::erase_if(entries_, [&](const auto& e) {
        if (e->handler != handler)
            return false;
        e->removed = true;
        return true;
    });
}

void KeyDispatcher::removeAll() {
    for (auto& e : entries_)
        e->removed = true;
    entries_.clear();
}

bool KeyDispatcher::contains(const KeyHandler* handler) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->handler == handler; });
}

void KeyDispatcher::dispatch(Key key, const std::function<bool(KeyHandler*)>& accepts, char typed) {
    const auto snapshot = entries_;
    for (const auto& entry : snapshot) {
        // Checked before the handler pointer is used: a handler removed during this key may
        // already be destroyed.
        if (entry->removed)
            continue;
        if (accepts && !accepts(entry->handler))
            continue;
        // Keeps the owner alive until the call returns, even if the handler drops the last other
        // reference.
        RefPtr<Ref> keepOwner(entry->handler->keyHandlerOwner());
        switch (key) {
            case Key::Back:
                entry->handler->keyBackClicked();
                break;
            case Key::Menu:
                entry->handler->keyMenuClicked();
                break;
            case Key::Backspace:
                entry->handler->keyBackspaceClicked();
                break;
            case Key::Enter:
                entry->handler->keyEnterClicked();
                break;
            case Key::Space:
                entry->handler->keySpaceClicked();
                break;
            case Key::Left:
                entry->handler->keyLeftClicked();
                break;
            case Key::Right:
                entry->handler->keyRightClicked();
                break;
            case Key::Typed:
                entry->handler->keyTyped(typed);
                break;
        }
    }
}

}  // namespace qe
