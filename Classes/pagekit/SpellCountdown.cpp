#include "pagekit/SpellCountdown.h"

#include "scene/ColorLayer.h"
#include "util/SpellGameParts.h"

void SpellCountdown::attachBars(qe::ColorLayer* left, qe::ColorLayer* right, float height) {
    leftBar_ = left;
    rightBar_ = right;
    height_ = height;
    fillBars();
}

void SpellCountdown::start(int ticks, qe::Color3B theme) {
    if (leftBar_ != nullptr && rightBar_ != nullptr) {
        leftBar_->setColor(theme);
        rightBar_->setColor(theme);
    }
    remainTicks = ticks;
    totalTicks = ticks;
}

int SpellCountdown::step() {
    --remainTicks;
    fillBars();
    if (onLastSeconds && remainTicks > 0 && remainTicks <= kLastSeconds * kTicksPerSecond &&
        remainTicks % kTicksPerSecond == 0)
        onLastSeconds(remainTicks / kTicksPerSecond);
    return remainTicks;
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
