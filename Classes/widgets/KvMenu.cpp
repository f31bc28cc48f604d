#include "widgets/KvMenu.h"

#include <cmath>
#include <cstdlib>

#include "base/Log.h"
#include "core/Director.h"
#include "input/Touch.h"
#include "input/TouchPriority.h"

namespace {
constexpr int kTravelAllowance = 2;  // whole points a tap may travel on an axis
}  // namespace

KvMenu* KvMenu::createWithItems(qe::MenuItem* first, const std::vector<qe::MenuItem*>& rest) {
    std::vector<qe::MenuItem*> list;
    if (first) {
        list.push_back(first);
        for (qe::MenuItem* item : rest) {
            if (!item)
                break;
            list.push_back(item);
        }
    }
    return createWithArray(&list);
}

KvMenu* KvMenu::createWithArray(const std::vector<qe::MenuItem*>* array) {
    return qe::make<KvMenu>(&KvMenu::initWithArray, array);
}

bool KvMenu::initWithArray(const std::vector<qe::MenuItem*>* array) {
    // The engine menu's set-up (one touch at a time, enabled, cascading colour and
    // opacity, origin at its position, so buttons are laid out in the parent's points),
    // then the buttons.
    static const std::vector<qe::MenuItem*> kNone;
    return qe::Menu::initWithItems(array ? *array : kNone);
}

bool KvMenu::travelled(qe::Vec2 from, qe::Vec2 to) {
    const int h = static_cast<int>(std::trunc(from.x - to.x));
    if (std::abs(h) > kTravelAllowance)
        return true;
    const int v = static_cast<int>(std::trunc(from.y - to.y));
    return std::abs(v) > kTravelAllowance;
}

bool KvMenu::touchBegan(qe::Touch& touch, const qe::TouchEvent& event) {
    qe::log("KvMenu touch began");
    moved = false;
    touchBeganLocation = touch.locationInView();
    return qe::Menu::touchBegan(touch, event);
}

void KvMenu::touchMoved(qe::Touch& touch, const qe::TouchEvent&) {
    qe::log("KvMenu touch moved");
    if (travelled(touchBeganLocation, touch.locationInView()))
        moved = true;
}

void KvMenu::touchEnded(qe::Touch& touch, const qe::TouchEvent& event) {
    const qe::Vec2 p = touch.locationInView();
    // The lift may come with no move before it (a flick within one frame, a mouse that
    // jumped): its own distance from the start counts as well.
    if (travelled(touchBeganLocation, p))
        moved = true;
    qe::log("KvMenu touch ended:%d pos:%.2f,%.2f", moved ? 1 : 0, p.x, p.y);
    qe::Menu::touchEnded(touch, event);
}

void KvMenu::registerTouchHandler() {
    qe::Director::shared().touchDispatcher().addTargeted(this, qe::TouchPriority::kScrolledMenu, true);
}
