/*
 * Creates a label, attaches it to the given layer or else to the running scene, and lets an action
 * sequence drive it from fade-in to removal. The caller keeps no pointer, as the last step
 * detaches the label from its parent.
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

namespace {
constexpr float kFadeSeconds = 0.6f;
constexpr float kHoldSeconds = 1.5f;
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
    if (layer) {
        // No position is set on this path, so the toast stays at the layer's origin.
        layer->addChild(toast);
    } else if (qe::Scene* running = qe::Director::shared().runningScene()) {
        const qe::Size win = qe::Director::shared().winSize();
        toast->setPosition(win.width / 2, win.height / 2);
        running->addChild(toast);
    } else {
        qe::log("KvTipLabel: no page runs to show \"%s\" on", text ? text : "");
        // The toast has no parent here and is autoreleased, so returning leaves nothing to clean
        // up.
        return;
    }
    toast->runAction(qe::Sequence::create(qe::FadeIn::create(kFadeSeconds), qe::Delay::create(kHoldSeconds),
                                          qe::FadeOut::create(kFadeSeconds),
                                          qe::CallBack::create([toast] { toast->fadeOutFinished(); })));
}

void KvTipLabel::fadeOutFinished() {
    removeFromParent();
}
