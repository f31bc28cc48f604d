// A short message on a stretchable background that fades in, holds, fades out and removes
// itself; the game pages show "TIME UP!" with it.
#pragma once

#include "scene/Layer.h"

namespace qe {
class Label;
class NineSlice;
}  // namespace qe

class SpellTipLabel : public qe::Creatable<SpellTipLabel, qe::Layer> {
public:
    // create(): a built tip holding the text "A"; autoreleased; null when building fails.
    ~SpellTipLabel() override;
    // Makes the background and the label; true on success.
    bool init() override;

    // Shows `text` for 0.6 s fade-in + `hold` s + 0.6 s fade-out, then the tip removes
    // itself. With `layer`, the tip goes into it at the layer's origin (`position` unused);
    // without, it goes at `position` into the page that runs at that moment.
    static void showText(const char* text, qe::Vec2 position, qe::Layer* layer, float hold);
    // Removes the tip from its parent.
    void fadeOutFinished();

    // "c/game2/game_tip_bg.png", 1.18 times the text's size, centred on the origin.
    qe::NineSlice* background = nullptr;
    // The text, centred on the origin above `background`.
    qe::Label* label = nullptr;
};
