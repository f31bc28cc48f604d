#include "util/SpellPageStyle.h"

#include <algorithm>
#include <cmath>

namespace {

// The page colour every page is drawn on.
constexpr qe::Color3B kPage{232, 228, 216};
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

qe::Color3B spellTextOnPage(qe::Color3B theme) {
    const double page = luminance(kPage);
    qe::Color3B c = theme;
    // Darker in steps of 2 % keeps the hue; 100 steps reach black, which reads at 16 : 1.
    for (int step = 0; step < 100 && (page + 0.05) / (luminance(c) + 0.05) < kWanted; ++step) {
        auto darker = [](std::uint8_t v) { return static_cast<std::uint8_t>(std::floor(v * 0.98)); };
        c = {darker(c.r), darker(c.g), darker(c.b)};
    }
    return c;
}
