// A layer of menu items that turns taps into activations.
//
// The menu's lower-left corner sits at its position (0, 0 by default) and its items are
// placed in its coordinates, so a menu at (0, 0) puts them in its parent's coordinates.
// It is a targeted touch handler at TouchPriority::kMenu that swallows what it claims, and it
// claims a touch only when an enabled, visible item lies under it. The hit test goes
// through the item's full transform (parents' scroll offsets, scale and rotation
// included), and a touch outside a clipping scroll view around the menu misses. The item
// under the touch is selected while the touch stays on it and activated when the touch
// ends on it. Subclasses may override the touch calls and call these as the base.
#pragma once

#include <vector>

#include "base/RefPtr.h"
#include "scene/Layer.h"
#include "ui/MenuItem.h"

namespace qe {

class Menu : public Layer {
public:
    // A menu holding `items` in order (null entries are skipped).
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    template <class... Items>
    static Menu* create(Items*... items) {
        return createWithItems(std::vector<MenuItem*>{static_cast<MenuItem*>(items)...});
    }

    bool init() override;
    // The menu's own set-up (init()), then each item as a child with z-order equal to its index.
    virtual bool initWithItems(const std::vector<MenuItem*>& items);
    const char* engineClass() const override { return "Menu"; }

    void addItem(MenuItem* item);
    // Items in drawing order.
    std::vector<MenuItem*> items() const;

    // A disabled menu claims no touches.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item selected by the touch being tracked, or null.
    MenuItem* selectedItem() const { return selectedItem_.get(); }

    // Stacks the items top to bottom, centred on the menu's origin, `padding` points apart.
    void alignItemsVertically(float padding = 5);
    // Lines them up left to right, centred on the menu's origin.
    void alignItemsHorizontally(float padding = 5);

    // The enabled, visible item under the world point `world`, or null.
    MenuItem* itemAt(Vec2 world) const;

    bool touchBegan(Touch& touch, const TouchEvent& event) override;
    void touchMoved(Touch& touch, const TouchEvent& event) override;
    void touchEnded(Touch& touch, const TouchEvent& event) override;
    void touchCancelled(Touch& touch, const TouchEvent& event) override;

    void onExit() override;

protected:
    // Whether this menu and every ancestor are visible.
    bool isShown() const;

private:
    void setSelected(MenuItem* item);

    bool enabled_ = true;
    bool tracking_ = false;
    RefPtr<MenuItem> selectedItem_;  // held: a callback may remove it while tracked
};

}  // namespace qe
