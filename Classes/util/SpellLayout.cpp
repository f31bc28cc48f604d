#include "util/SpellLayout.h"

#include <algorithm>
#include <cstring>

#include "core/Director.h"
#include "util/LocalizedString.h"

float spellLayoutScale() {
    const double width = qe::Director::shared().visibleSize().width;
    // Below the design width the growth rule would shrink the 640-point design by less than
    // the view and push the pages' sides off the screen (at 360 points: a 438-point menu);
    // there the design is fitted to the width instead. From 640 up the rule is unchanged.
    return static_cast<float>(std::min(1 + 0.72 * (width / 640 - 1), width / 640));
}

bool spellLanguageIsChinese() {
    return std::strcmp(LocalizedString::languageSuffix(), "cn") == 0;
}
