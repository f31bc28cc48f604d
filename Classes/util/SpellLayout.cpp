#include "util/SpellLayout.h"

#include <cstring>

#include "core/Director.h"
#include "util/LocalizedString.h"

float spellLayoutScale() {
    const double width = qe::Director::shared().visibleSize().width;
    return static_cast<float>(1 + 0.72 * (width / 640 - 1));
}

bool spellLanguageIsChinese() {
    return std::strcmp(LocalizedString::languageSuffix(), "cn") == 0;
}
