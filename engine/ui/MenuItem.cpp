#include "ui/MenuItem.h"

#include "base/RefPtr.h"

namespace qe {

bool MenuItem::init() {
    if (!Node::init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_)
        return;
    RefPtr<MenuItem> keep(this);
    // The callback may replace itself (or the item's callback); call a copy.
    Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    markChanged();
}

}  // namespace qe
