#include "util/SpellPageStyle.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Director.h"
#include "util/LocalizedString.h"

namespace {

// A little above 4.5, so rounding to whole channels never lands below it.
constexpr double kWanted = 4.6;

double linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(qe::Color3B c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

}  // namespace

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

qe::Color3B spellTextOnPage(qe::Color3B theme) {
    const double page = luminance(kSpellBackgroundGrey);
    qe::Color3B c = theme;
    // Darker in steps of 2 % keeps the hue; 100 steps reach black, which reads at 16 : 1.
    for (int step = 0; step < 100 && (page + 0.05) / (luminance(c) + 0.05) < kWanted; ++step) {
        auto darker = [](std::uint8_t v) { return static_cast<std::uint8_t>(std::floor(v * 0.98)); };
        c = {darker(c.r), darker(c.g), darker(c.b)};
    }
    return c;
}
