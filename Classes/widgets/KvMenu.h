// A menu that can sit in a scroll view: it registers after the scroll view (TouchPriority::kScrolledMenu),
// so the scroll view always sees a drag, and it records whether the current touch has
// travelled. The button a touch began on is activated when the touch ends, even after a
// drag; its handler reads `moved` and ignores the tap when it is set.
#pragma once

#include <vector>

#include "ui/Menu.h"

class KvMenu : public qe::Menu {
public:
    // Takes the buttons in order; a null entry ends the list, as in create(a, b, nullptr).
    // Null when the menu cannot be initialised.
    template <class... Items>
    static KvMenu* create(Items... items) {
        const std::vector<qe::MenuItem*> all{static_cast<qe::MenuItem*>(items)...};
        std::vector<qe::MenuItem*> list;
        for (qe::MenuItem* item : all) {
            if (!item)
                break;
            list.push_back(item);
        }
        return createWithArray(&list);
    }
    // `first` (may be null: an empty menu) followed by `rest` up to its first null entry.
    static KvMenu* createWithItems(qe::MenuItem* first, const std::vector<qe::MenuItem*>& rest);
    // The buttons of `array` in order; null gives an empty menu.
    static KvMenu* createWithArray(const std::vector<qe::MenuItem*>* array);
    // Builds the menu like the engine's own and adds the buttons with z-order = index.
    bool initWithArray(const std::vector<qe::MenuItem*>* array);
    const char* engineClass() const override { return "Menu"; }

    // Logs, clears `moved`, remembers where the touch began and claims it when a button
    // lies under it.
    bool touchBegan(qe::Touch& touch, const qe::TouchEvent& event) override;
    // Sets `moved` once the travel on an axis, truncated to whole points, exceeds 2. The
    // selected button stays selected however far the touch goes.
    void touchMoved(qe::Touch& touch, const qe::TouchEvent& event) override;
    // Sets `moved` as well when the lift lies as far from the start, then logs and activates
    // the button the touch began on.
    void touchEnded(qe::Touch& touch, const qe::TouchEvent& event) override;
    // A swallowing targeted handler at TouchPriority::kScrolledMenu: after scroll
    // views and ordinary menus.
    void registerTouchHandler() override;

    // Whether a view-coordinate travel from `from` to `to` counts as a drag.
    static bool travelled(qe::Vec2 from, qe::Vec2 to);

    // Set when the current touch has travelled 3 points or more on an axis; cleared when
    // the next touch begins. Read directly by the buttons' handlers.
    bool moved = false;
    // Where the current touch began, in view coordinates (points, y down).
    qe::Vec2 touchBeganLocation;
};
