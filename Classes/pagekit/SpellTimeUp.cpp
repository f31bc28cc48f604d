/*
 * Ends a game's time by covering the page, showing the tip and scheduling the caller's next step
 * as an action on the cover.
 */
#include "pagekit/SpellTimeUp.h"

#include <utility>

#include "actions/CallBack.h"
#include "actions/Delay.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "widgets/SpellPauseLayer.h"
#include "widgets/SpellTipLabel.h"

SpellPauseLayer* SpellTimeUp::show(qe::Node* page, const char* owner, qe::Vec2 tip, float hold, float wait,
                                   std::function<void()> then) {
    SpellPauseLayer* cover = SpellPauseLayer::create("Time is up!");
    if (cover == nullptr) {
        qe::log("%s: no time-up cover; the result page follows at once", owner);
        SpellTipLabel::showText("TIME UP!", tip, nullptr, hold);
        // Here `then` runs before show() returns, so the caller must have everything it uses ready
        // beforehand and cannot rely on the returned cover.
        then();
        return nullptr;
    }
    page->addChild(cover);
    SpellTipLabel::showText("TIME UP!", tip, nullptr, hold);
    cover->runAction(qe::Sequence::create(qe::Delay::create(wait), qe::CallBack::create(std::move(then))));
    return cover;
}
