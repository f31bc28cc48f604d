/*
 * Puts up a message that looks after its own life: the static entry makes the label, gives it a
 * panel, attaches it and starts one action sequence whose last step detaches it. Text, scale and
 * wrapping must be settled before the panel is made, because the panel is sized from the label's
 * content at that moment.
 */
#include "widgets/KvTipLabel.h"

#include "actions/CallBack.h"
#include "actions/Delay.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "core/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "ui/NineSlice.h"
#include "util/SpellPageStyle.h"

namespace {
constexpr float kFadeSeconds = 0.6f;
constexpr float kHoldSeconds = 1.5f;
constexpr int kTopmost = 1 << 20;
// The widest a toast grows, panel included, as a share of the window's width.
constexpr float kWidestShare = 0.9f;
}  // namespace

bool KvTipLabel::init() {
    if (!qe::Label::init())
        return false;
    setColor(kColor);
    setFontSize(kFontSize);
    return true;
}

void KvTipLabel::showText(const char* text, qe::Layer* layer) {
    KvTipLabel* toast = create();
    if (!toast)
        return;
    toast->setString(text ? text : "");
    const float scale = spellLayoutScale();
    toast->setScale(scale);
    // A text wider than the window wraps, centred, within it.
    const float widest = qe::Director::shared().winSize().width * kWidestShare / scale;
    // `widest` is in the label's own unscaled points, hence the division by the scale. A window
    // 1000 wide at scale 2 gives 450, so a text over 414 wraps at 414 and the panel brings it back
    // to 450.
    if (toast->contentSize().width + 2 * kPanelMargin > widest) {
        toast->setDimensions({widest - 2 * kPanelMargin, 0});
        toast->setHorizontalAlignment(qe::TextHAlign::Center);
    }
    toast->addPanel();
    if (layer) {
        layer->addChild(toast);
    } else if (qe::Scene* running = qe::Director::shared().runningScene()) {
        const qe::Size win = qe::Director::shared().winSize();
        toast->setPosition(win.width / 2, win.height * kWindowHeightShare);
        // Over everything the page holds.
        running->addChild(toast, kTopmost);
    } else {
        qe::log("KvTipLabel: no page runs to show \"%s\" on", text ? text : "");
        return;
    }
    toast->runAction(qe::Sequence::create(qe::FadeIn::create(kFadeSeconds), qe::Delay::create(kHoldSeconds),
                                          qe::FadeOut::create(kFadeSeconds),
                                          qe::CallBack::create([toast] { toast->fadeOutFinished(); })));
}

void KvTipLabel::addPanel() {
    qe::NineSlice* panel = qe::NineSlice::create(kPanelPicture);
    if (!panel)
        return;
    const qe::Size text = contentSize();
    // A 200 x 40 text gets a 236 x 76 panel, centred on the text; order -1 draws it behind the
    // letters.
    panel->setContentSize({text.width + 2 * kPanelMargin, text.height + 2 * kPanelMargin});
    panel->setPosition(text.width / 2, text.height / 2);
    addChild(panel, -1);
    // The panel fades with the text.
    setCascadeOpacityEnabled(true);
}

void KvTipLabel::fadeOutFinished() {
    removeFromParent();
}
