/*
 * Shows a passing message through showText(), which builds a tip, fits its background to the text,
 * attaches it and starts one action sequence. The sequence ends in fadeOutFinished(), which takes
 * the tip off its parent, so callers have nothing to clean up.
 */
#include "widgets/SpellTipLabel.h"

#include "actions/CallBack.h"
#include "actions/Delay.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "core/Director.h"
#include "scene/Scene.h"
#include "ui/Label.h"
#include "ui/NineSlice.h"
#include "util/SpellPageStyle.h"

namespace {
constexpr const char* kBackground = "c/game2/game_tip_bg.png";
constexpr const char* kFont = "fonts/Copperplate.ttf";
constexpr float kFontSize = 48;
constexpr qe::Color3B kTextColor{232, 228, 216};
constexpr float kMargin = 1.18f;
constexpr float kFadeSeconds = 0.6f;
}  // namespace

SpellTipLabel::~SpellTipLabel() = default;

bool SpellTipLabel::init() {
    if (!qe::Layer::init())
        return false;
    // The fades run on the tip; its pictures follow.
    setCascadeOpacityEnabled(true);
    background = qe::NineSlice::create(kBackground);
    addChild(background);
    // The "A" is replaced by showText() before the tip is attached.
    label = qe::Label::create("A", kFont, kFontSize * spellLayoutScale());
    label->setColor(kTextColor);
    addChild(label);
    return true;
}

void SpellTipLabel::showText(const char* text, qe::Vec2 position, qe::Layer* layer, float hold) {
    SpellTipLabel* tip = create();
    if (!tip)
        return;
    tip->label->setString(text ? text : "");
    // Must follow setString(), as the size is taken from the new text.
    tip->background->setContentSize(tip->label->contentSize() * kMargin);
    if (layer) {
        layer->addChild(tip);
    } else if (qe::Scene* running = qe::Director::shared().runningScene()) {
        tip->setPosition(position);
        running->addChild(tip);
    } else {
        // The tip has no parent here, so it is dropped without starting its actions.
        qe::log("SpellTipLabel: no page runs to show \"%s\" on", text ? text : "");
        return;
    }
    // The callback has to stay last, since it removes the tip. A `hold` of 1 gives 0.6 + 1 + 0.6 =
    // 2.2 seconds in all.
    tip->runAction(qe::Sequence::create(qe::FadeIn::create(kFadeSeconds), qe::Delay::create(hold),
                                        qe::FadeOut::create(kFadeSeconds),
                                        qe::CallBack::create([tip] { tip->fadeOutFinished(); })));
}

void SpellTipLabel::fadeOutFinished() {
    removeFromParent();
}
