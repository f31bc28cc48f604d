// What the classic, timed and test game pages share: the top band (a time bar down each
// side, the back button at the top left, the running score in the middle) and the bars'
// fill as the countdown runs.
#pragma once

#include "ui/ImageButton.h"
#include "util/SpellPageStyle.h"

namespace qe {
class ColorLayer;
class Label;
class Node;
}  // namespace qe

struct SpellTopBand {
    // Empty at first; spellFillTimeBars grows them from the bottom.
    qe::ColorLayer* leftBar = nullptr;
    qe::ColorLayer* rightBar = nullptr;
    // Placed in the page's points but in no menu yet: the page adds it to one of its own.
    qe::ImageButton* back = nullptr;
    // "0", level with the back button.
    qe::Label* scoreLabel = nullptr;
};

// Adds the bars and the score label to `page` and places `back`; `y` goes from the top of
// the band (the page's top) to its bottom.
SpellTopBand spellAddTopBand(qe::Node* page, qe::ImageButton* back, float& y);

// The same with the page's own back_toggled as the back button's handler.
template <class Page>
SpellTopBand spellAddTopBand(Page* page, float& y) {
    return spellAddTopBand(
        page, qe::ImageButton::create(kSpellBackPicture, kSpellBackPicture, page, &Page::back_toggled), y);
}

// Adds the clock of the seconds left to `page` beside the band's score, level with it and
// as large, where the back button stands on the other side; the countdown fills it.
qe::Label* spellAddClockBesideScore(qe::Node* page, const SpellTopBand& band);

// Sets both bars to the share of `height` that the countdown has used up: none at
// `totalTicks` remaining, all of it at 0 (and none when `totalTicks` is 0).
void spellFillTimeBars(qe::ColorLayer* leftBar, qe::ColorLayer* rightBar, int totalTicks, int remainTicks,
                       float height);
