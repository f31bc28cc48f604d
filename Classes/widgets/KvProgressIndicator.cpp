/*
 * Stacks a rotating picture and a caption in one layer. init() creates both children before it
 * starts the animation, since starting and stopping touch both of them.
 */
#include "widgets/KvProgressIndicator.h"

#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace {
constexpr const char* kSpinner = "progress_indicator/progress_indicator.png";
constexpr const char* kCaption = "加载中";
constexpr const char* kFont = "Arial";
constexpr float kFontSize = 24;
constexpr qe::Color3B kCaptionColor{131, 131, 131};
}  // namespace

bool KvProgressIndicator::init() {
    if (!qe::Layer::init())
        return false;
    spinner = qe::Sprite::create(kSpinner);
    addChild(spinner);

    caption = qe::Label::create(kCaption, kFont, kFontSize);
    caption->setColor(kCaptionColor);
    caption->setHorizontalAlignment(qe::TextHAlign::Center);
    caption->setVerticalAlignment(qe::TextVAlign::Center);
    // The rectangle's origin is 0 for a whole picture: the caption then hangs half the
    // spinner's height below the spinner's lower edge.
    const qe::Rect picture = spinner->textureRect();
    // With a spinner 100 high and a caption 30 high, y is 0 - 100 - 15 = -115. The caption's top
    // is then at -100, 50 below the spinner's lower edge at -50.
    caption->setPosition(0, picture.origin.y - picture.size.height - caption->contentSize().height / 2);
    addChild(caption);

    startAnimating();
    return true;
}

void KvProgressIndicator::onEnter() {
    qe::Layer::onEnter();
}

void KvProgressIndicator::startAnimating() {
    spinner->setVisible(true);
    caption->setVisible(true);
    // Without this a second call would add another rotation on top of the running one.
    spinner->stopAllActions();
    spinner->runAction(qe::RepeatForever::create(qe::RotateBy::create(kTurnSeconds, 360)));
}

void KvProgressIndicator::stopAnimating() {
    spinner->stopAllActions();
    spinner->setVisible(false);
    caption->setVisible(false);
}

void KvProgressIndicator::setText(const char* text) {
    // Only the string changes: the position set in init() stays, and a hidden caption stays
    // hidden.
    caption->setString(text ? text : "");
}
