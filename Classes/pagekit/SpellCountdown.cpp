/*
 * Keeps one tick count and draws it on whatever is attached: the bars are used only as a pair, the
 * clock on its own, and either may be absent. start() sets the budget and the normal colours, then
 * each step() lowers the count and redraws. stop() only sets the count to 0 and leaves the drawing
 * as it stands.
 */
#include "pagekit/SpellCountdown.h"

#include <cstdio>

#include "data/SpellMusic.h"
#include "pagekit/SpellGameParts.h"
#include "scene/ColorLayer.h"
#include "ui/Label.h"
#include "util/SpellPageStyle.h"

void SpellCountdown::attachBars(qe::ColorLayer* left, qe::ColorLayer* right, float height) {
    leftBar_ = left;
    rightBar_ = right;
    height_ = height;
    fillBars();
}

void SpellCountdown::attachClock(qe::Label* label, const char* format, std::optional<qe::Color3B> color,
                                 bool roundUp) {
    clock_ = label;
    clockRoundsUp_ = roundUp;
    clockColor_ = color;
    clockFormat_ = format;
    paint(false);
}

void SpellCountdown::start(int ticks, qe::Color3B theme) {
    theme_ = theme;
    remainTicks = ticks;
    totalTicks = ticks;
    paint(false);
}

int SpellCountdown::step() {
    --remainTicks;
    fillBars();
    // The count is lowered before this test, so a budget of exactly 250 ticks is at 249 on its
    // first step and signals 4 first.
    if (remainTicks > 0 && remainTicks <= kLastSeconds * kTicksPerSecond &&
        remainTicks % kTicksPerSecond == 0) {
        paint(true);
        SpellMusic::sharedMusic()->playTickVoice();
        if (onLastSeconds)
            onLastSeconds(remainTicks / kTicksPerSecond);
    }
    showClock();
    return remainTicks;
}

void SpellCountdown::showClock() const {
    if (clock_ == nullptr)
        return;
    char text[16];
    // Rounded up, 251 ticks read 6 and 250 read 5; rounded down, 299 to 250 all read 5. A count
    // below 0 reads 0.
    const int left = remainTicks <= 0 ? 0
                     : clockRoundsUp_ ? (remainTicks + kTicksPerSecond - 1) / kTicksPerSecond
                                      : secondsLeft();
    std::snprintf(text, sizeof text, clockFormat_, left);
    if (clock_->string() != text)
        clock_->setString(text);
}

void SpellCountdown::paint(bool lastSeconds) const {
    if (leftBar_ != nullptr && rightBar_ != nullptr) {
        leftBar_->setColor(lastSeconds ? kSpellLastSecondsRed : theme_);
        rightBar_->setColor(lastSeconds ? kSpellLastSecondsRed : theme_);
    }
    if (clock_ != nullptr)
        clock_->setColor(lastSeconds ? kSpellLastSecondsRed : clockColor_.value_or(spellTextOnPage(theme_)));
}

bool SpellCountdown::stop() {
    if (remainTicks <= 0)
        return false;
    remainTicks = 0;
    return true;
}

void SpellCountdown::fillBars() const {
    if (leftBar_ != nullptr && rightBar_ != nullptr)
        spellFillTimeBars(leftBar_, rightBar_, totalTicks, remainTicks, height_);
}
