/*
 * Builds the fixed furniture of a game page and drives its time bars. The band is laid out from
 * the back button's scaled height, and its struct is handed back so that the clock can be placed
 * from the same button and score. The bars start with no height, and each call of the fill sets
 * their size afresh from the tick counts.
 */
#include "pagekit/SpellGameParts.h"

#include "core/Director.h"
#include "scene/ColorLayer.h"
#include "ui/Label.h"
#include "util/SpellPageStyle.h"

namespace {
constexpr float kBarWidth = 6;  // design points
}  // namespace

SpellTopBand spellAddTopBand(qe::Node* page, qe::ImageButton* back, float& y) {
    qe::Director& director = qe::Director::shared();
    const float W = director.winSize().width;
    const float s = spellLayoutScale();
    const qe::Color4B barColor(kSpellBackgroundGrey, 255);
    const float barWidth = kBarWidth * director.visibleSize().width / 640;
    SpellTopBand band;
    band.leftBar = qe::ColorLayer::create(barColor, barWidth, 0);
    band.leftBar->setPosition(0, 0);
    page->addChild(band.leftBar);
    band.rightBar = qe::ColorLayer::create(barColor, barWidth, 0);
    band.rightBar->setPosition(W - barWidth, 0);
    page->addChild(band.rightBar);

    back->setScale(s);
    const qe::Size backSize = back->contentSize() * s;
    // `y` drops by half the button's height before placing and half after: from 960 with a scaled
    // height of 50, the centre is 935 and the band ends at 910.
    y -= backSize.height / 2;
    back->setPosition(backSize.width / 2, y);
    band.back = back;

    band.scoreLabel = qe::Label::create("0", kSpellScoreFont, 64 * s);
    band.scoreLabel->setColor(kSpellGreyDark);
    band.scoreLabel->setPosition(W / 2, y);
    page->addChild(band.scoreLabel);
    y -= backSize.height / 2;
    return band;
}

qe::Label* spellAddClockBesideScore(qe::Node* page, const SpellTopBand& band) {
    const float W = qe::Director::shared().winSize().width;
    qe::Label* clock = qe::Label::create(" ", kSpellScoreFont, band.scoreLabel->fontSize());
    // Mirrors the back button's centre: with W 640 and the button at x 40, the clock is centred at
    // 600.
    clock->setPosition(W - band.back->position().x, band.scoreLabel->position().y);
    page->addChild(clock);
    return clock;
}

void spellFillTimeBars(qe::ColorLayer* leftBar, qe::ColorLayer* rightBar, int totalTicks, int remainTicks,
                       float height) {
    // 600 ticks with 450 remaining give 0.25, so a height of 800 fills 200. The share is not
    // clamped, so `remainTicks` has to stay within 0 and `totalTicks`.
    const float elapsed =
        totalTicks > 0 ? (static_cast<float>(totalTicks) - static_cast<float>(remainTicks)) / totalTicks : 0;
    const qe::Size size(kBarWidth * spellLayoutScale(), height * elapsed);
    leftBar->setContentSize(size);
    rightBar->setContentSize(size);
}
