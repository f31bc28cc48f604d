// Something a Menu can activate: the base of ImageButton and ToggleButton.
//
// Anchor (0.5, 0.5). The menu selects an item while a touch is down on it, unselects it
// when the touch leaves or ends, and activates it on a touch that ends on it. Activation
// calls the callback with the item; a disabled item is never activated.
#pragma once

#include <functional>
#include <type_traits>

#include "scene/Node.h"

namespace qe {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;

    bool init() override;
    const char* engineClass() const override { return "MenuItem"; }

    // Replaces the callback (may be empty).
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Calls `fn` on `target` with the item. The target is not retained: it must outlive
    // the item or clear the callback. `fn` may take any pointer type the item converts to
    // (Ref*, Node*, MenuItem*, or the item's own class).
    template <class T, class Arg>
    void setTarget(T* target, void (T::*fn)(Arg*)) {
        callback_ = [target, fn](MenuItem* item) {
            if constexpr (std::is_convertible_v<MenuItem*, Arg*>) {
                (target->*fn)(item);
            } else {
                (target->*fn)(dynamic_cast<Arg*>(item));
            }
        };
    }

    // Calls the callback when enabled. The item stays alive through the call even when
    // the callback removes it.
    virtual void activate();
    // Shows the pressed look (a touch is down on it).
    virtual void selected();
    // Back to the normal look.
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The item's rectangle in its parent's coordinates (what a touch must hit).
    Rect rect() const { return boundingBox(); }

protected:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace qe
