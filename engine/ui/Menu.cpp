/*
 * Follows one touch at a time over a layer of items and activates the item it ends on.
 * touchBegan() claims the touch only if itemAt() finds an item, touchMoved() keeps the selection
 * in step with the position, and touchEnded() clears it before activating. These calls share
 * tracking_ and selectedItem_, and setSelected() makes the changes of selection, so that
 * selected() and unselected() stay paired.
 */
#include "ui/Menu.h"

#include <cmath>

#include "base/RefPtr.h"
#include "core/Director.h"
#include "input/Touch.h"
#include "input/TouchPriority.h"
#include "ui/ScrollView.h"

namespace qe {

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    return make<Menu>(&Menu::initWithItems, items);
}

bool Menu::init() {
    if (!Layer::init())
        return false;
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared().winSize());
    setPosition(0, 0);
    setTouchMode(TouchMode::Targeted);
    setTouchPriority(TouchPriority::kMenu);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Menu::init())
        return false;
    // Counts only the items added, so a null entry leaves no gap: {a, null, b} get 0 and 1.
    int z = 0;
    for (MenuItem* item : items) {
        if (!item)
            continue;
        addChild(item, z++);
    }
    return true;
}

void Menu::addItem(MenuItem* item) {
    if (item)
        addChild(item, static_cast<int>(children().size()));
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> out;
    for (Node* child : children()) {
        if (auto* item = dynamic_cast<MenuItem*>(child))
            out.push_back(item);
    }
    return out;
}

void Menu::alignItemsVertically(float padding) {
    const auto list = items();
    // Starts at minus one padding because n items have n - 1 gaps. Heights 20 and 30 with padding
    // 5 total 55; the centres then land at 17.5 and -12.5, which relies on items being anchored at
    // their middle.
    float height = -padding;
    for (MenuItem* item : list)
        height += item->contentSize().height * item->scaleY() + padding;
    float y = height / 2;
    for (MenuItem* item : list) {
        const float h = item->contentSize().height * item->scaleY();
        item->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    const auto list = items();
    float width = -padding;
    for (MenuItem* item : list)
        width += item->contentSize().width * item->scaleX() + padding;
    // Widths 40 and 60 with padding 10 span -55 to 55 and put the centres at -35 and 25.
    float x = -width / 2;
    for (MenuItem* item : list) {
        const float w = item->contentSize().width * item->scaleX();
        item->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

bool Menu::isShown() const {
    for (const Node* n = this; n; n = n->parent()) {
        if (!n->isVisible())
            return false;
    }
    return true;
}

MenuItem* Menu::itemAt(Vec2 world) const {
    // A clipping scroll view hides what lies outside its view; hidden items cannot be hit.
    if (!ScrollView::isPointVisibleThroughClipping(this, world))
        return nullptr;
    const auto& kids = children();
    // The item drawn on top wins.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        // An item scaled to nothing covers nothing (its inverse would be a stand-in).
        const Affine toWorld = item->nodeToWorldTransform();
        if (std::fabs(toWorld.a * toWorld.d - toWorld.b * toWorld.c) < 1e-9f)
            continue;
        // Testing in the item's own space lets a rotated or scaled item be hit by its true shape,
        // not by its bounding box.
        const Vec2 local = toWorld.inverted().apply(world);
        const Size size = item->contentSize();
        if (Rect(0, 0, size.width, size.height).contains(local))
            return item;
    }
    return nullptr;
}

// The old item is held until its unselected() call is over, since the menu's own reference is
// replaced first. Both calls already see the new selectedItem_.
void Menu::setSelected(MenuItem* item) {
    if (item == selectedItem_)
        return;
    RefPtr<MenuItem> old = selectedItem_;
    selectedItem_ = item;
    if (old)
        old->unselected();
    if (item)
        item->selected();
}

bool Menu::touchBegan(Touch& touch, const TouchEvent& event) {
    (void)event;
    // While one touch is tracked a second is refused, so it cannot take over the selection.
    if (tracking_ || !enabled_ || !isRunning() || !isShown())
        return false;
    MenuItem* item = itemAt(touch.location());
    if (!item)
        return false;
    tracking_ = true;
    setSelected(item);
    return true;
}

void Menu::touchMoved(Touch& touch, const TouchEvent& event) {
    (void)event;
    if (!tracking_)
        return;
    // Off the items this selects null but tracking goes on, so sliding back selects again, and
    // sliding onto another item moves the selection there.
    setSelected(itemAt(touch.location()));
}

void Menu::touchEnded(Touch& touch, const TouchEvent& event) {
    (void)touch, (void)event;
    if (!tracking_)
        return;
    // Tracking and selection are cleared before the callback runs, and the two references keep
    // item and menu alive if the callback removes either.
    tracking_ = false;
    RefPtr<MenuItem> item(selectedItem_);
    RefPtr<Menu> keep(this);
    setSelected(nullptr);
    // An item taken out of the menu while the touch was down is not activated.
    if (item && item->parent() == this)
        item->activate();
}

void Menu::touchCancelled(Touch& touch, const TouchEvent& event) {
    (void)touch, (void)event;
    tracking_ = false;
    setSelected(nullptr);
}

void Menu::onExit() {
    // A menu that leaves the scene during a touch may not see its end; left set, tracking_ would
    // make touchBegan() refuse later touches.
    tracking_ = false;
    setSelected(nullptr);
    Layer::onExit();
}

}  // namespace qe
