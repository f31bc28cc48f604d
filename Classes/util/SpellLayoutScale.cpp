/*
 * Turns a visible width into a scale: 640 gives 1, 960 gives 1.36.
 */
#include "util/SpellLayoutScale.h"

#include "core/Director.h"

float spellLayoutScale(float visibleWidth) {
    return static_cast<float>(1 + 0.72 * (static_cast<double>(visibleWidth) / 640 - 1));
}

float spellLayoutScale() {
    return spellLayoutScale(qe::Director::shared().visibleSize().width);
}
