// A toast: a yellow text that fades in over a layer or in the middle of the window, stays
// a moment, fades out and removes itself. Several can show at once, each on its own time.
#pragma once

#include "ui/Label.h"

namespace qe {
class Layer;
}

class KvTipLabel : public qe::Creatable<KvTipLabel, qe::Label> {
public:
    static constexpr qe::Color3B kColor{255, 255, 0};
    static constexpr float kFontSize = 36;

    // create(): an empty toast label; autoreleased.
    // The label's own set-up, then the toast's colour and size in the default font.
    bool init() override;

    // Shows `text` for 0.6 s fade-in + 1.5 s + 0.6 s fade-out (2.7 s), then it is gone.
    // With `layer`, at the layer's origin; without, at the window's centre on the page
    // that runs now.
    static void showText(const char* text, qe::Layer* layer);
    // Removes the label from its parent.
    void fadeOutFinished();
};
