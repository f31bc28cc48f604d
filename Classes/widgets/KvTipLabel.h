// A toast: a yellow text on a dark rounded panel that fades in over a layer or low in the
// window, below what the pages show in their middle, stays a moment, fades out and
// removes itself. Several can show at once, each on its own time.
#pragma once

#include "ui/Label.h"

namespace qe {
class Layer;
}

class KvTipLabel : public qe::Creatable<KvTipLabel, qe::Label> {
public:
    static constexpr qe::Color3B kColor{255, 255, 0};
    static constexpr float kFontSize = 36;
    // The panel behind the text (the tip's), and its margin around the text in points.
    static constexpr const char* kPanelPicture = "c/game2/game_tip_bg.png";
    static constexpr float kPanelMargin = 18;
    // Without a layer, the toast's centre this share of the window's height above its bottom.
    static constexpr float kWindowHeightShare = 0.16f;

    // create(): an empty toast label; autoreleased.
    // The label's own set-up, then the toast's colour and size in the default font.
    bool init() override;

    // Shows `text` for 0.6 s fade-in + 1.5 s + 0.6 s fade-out (2.7 s), then it is gone.
    // With `layer`, at the layer's origin; without, across the window's middle, low in it
    // (kWindowHeightShare), on the page that runs now. Scaled by the layout scale.
    static void showText(const char* text, qe::Layer* layer);
    // Puts the panel behind the text as it stands now.
    void addPanel();
    // Removes the label from its parent.
    void fadeOutFinished();
};
