/*
 * Blocks touches to the page and carries a choice to one of three hooks. The chosen action calls
 * its button handler, dismiss() runs the fade, and the matching step then takes the layer off its
 * parent and calls the hook. Hooks are read only after the fade, so one set before then still
 * counts. Touches stay claimed until the layer leaves.
 */
#include "widgets/SpellPauseLayer.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "actions/CallBack.h"
#include "actions/FadeTo.h"
#include "actions/Sequence.h"
#include "base/RefPtr.h"
#include "core/Director.h"
#include "input/Touch.h"
#include "input/TouchPriority.h"
#include "scene/ColorLayer.h"
#include "widgets/SpellChoiceLayer.h"

namespace {
constexpr float kDismissSeconds = 0.4f;
}  // namespace

SpellPauseLayer::~SpellPauseLayer() = default;

bool SpellPauseLayer::init() {
    if (!qe::Layer::init())
        return false;
    colorLayer = qe::ColorLayer::create(qe::Color4B(0, 0, 0, 0));
    if (!colorLayer)
        return false;
    addChild(colorLayer);
    return true;
}

void SpellPauseLayer::onEnter() {
    qe::Layer::onEnter();
    qe::Director::shared().touchDispatcher().addTargeted(this, qe::TouchPriority::kModal, true);
}

void SpellPauseLayer::onExit() {
    qe::Director::shared().touchDispatcher().remove(this);
    qe::Layer::onExit();
}

bool SpellPauseLayer::touchBegan(qe::Touch& touch, const qe::TouchEvent&) {
    const qe::Vec2 p = touch.locationInView();
    std::printf("pause layer touch:%.2f %.2f", p.x, p.y);
    // The text above has no line break, so a line-buffered output would hold it back without this
    // flush.
    std::fflush(stdout);
    return true;
}

void SpellPauseLayer::onResumeBtn() {
    std::printf("--- on resume ----\n");
    dismiss(&SpellPauseLayer::toResume);
}

void SpellPauseLayer::onGameRestartBtn() {
    std::printf("--- on game ruler ----\n");
    dismiss(&SpellPauseLayer::toGameRestart);
}

void SpellPauseLayer::onToMainPageBtn() {
    std::printf(" --- on to main page -----\n");
    dismiss(&SpellPauseLayer::toMainPage);
}

void SpellPauseLayer::dismiss(void (SpellPauseLayer::*then)()) {
    std::fflush(stdout);
    // The call-back keeps the layer alive: the fade runs on the child, which does not.
    qe::RefPtr<SpellPauseLayer> self(this);
    // The cover is created at opacity 0, so unless something has raised it, the fade changes
    // nothing visible and serves as a 0.4 s wait before `then`.
    colorLayer->runAction(
        qe::Sequence::create(qe::FadeTo::create(kDismissSeconds, 0), qe::CallBack::create([self, then] {
                                 if (then)
                                     (self.get()->*then)();
                             })));
}

namespace {
// Removes `layer` from its parent, then runs `hook` (which may replace the page).
void leave(SpellPauseLayer* layer, const std::function<void()>& hook) {
    // `hook` refers to a member of the layer; running a copy lets the hook replace that member
    // while it is being called.
    const std::function<void()> then = hook;
    qe::RefPtr<SpellPauseLayer> keep(layer);
    layer->removeFromParent();
    if (then)
        then();
}
}  // namespace

void SpellPauseLayer::toResume() {
    leave(this, resumed);
}

void SpellPauseLayer::toGameRestart() {
    leave(this, restarted);
}

void SpellPauseLayer::toMainPage() {
    leave(this, wentToMenu);
}

bool SpellPauseLayer::showChoices(const std::string& title, const std::string& resume,
                                  const std::string& restart, const std::string& toMenu) {
    // A question already showing is kept with its old labels, and the call still counts as shown.
    if (choices)
        return true;
    // After the action, each entry gives onEnter, onBack, onSpace and the letter, in that order.
    // Resume therefore answers to Enter and Space, and the menu choice to the back key and M.
    std::vector<SpellChoiceLayer::Choice> list(3);
    // The choice layer leaves as it is chosen; the cover stays until its fade has run.
    list[0] = {resume,
               [this] {
                   // The choice layer has already left its parent when this runs, so the pointer
                   // is cleared before anything else can use it.
                   choices = nullptr;
                   onResumeBtn();
               },
               true,
               false,
               true,
               0};
    list[1] = {restart,
               [this] {
                   choices = nullptr;
                   onGameRestartBtn();
               },
               false,
               false,
               false,
               'r'};
    list[2] = {toMenu,
               [this] {
                   choices = nullptr;
                   onToMainPageBtn();
               },
               false,
               true,
               false,
               'm'};
    choices = SpellChoiceLayer::create(title, std::move(list));
    // On failure `choices` stays null, so a later call can try again.
    if (!choices)
        return false;
    addChild(choices);
    return true;
}
