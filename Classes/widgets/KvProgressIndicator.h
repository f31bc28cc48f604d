// A busy indicator: a spinning picture with a caption under it. It spins from creation
// until stopAnimating().
#pragma once

#include "scene/Layer.h"

namespace qe {
class Label;
class Sprite;
}  // namespace qe

class KvProgressIndicator : public qe::Creatable<KvProgressIndicator, qe::Layer> {
public:
    // Seconds a full turn takes.
    static constexpr float kTurnSeconds = 1.36f;

    // create(): a spinning indicator captioned "加载中"; autoreleased; null when set-up fails.
    // Builds the spinner and the caption and starts animating; false when the layer fails.
    bool init() override;
    void onEnter() override;

    // Shows both and turns the spinner 360 degrees every 1.36 s without end. Calling it
    // while spinning keeps one turn going, not two.
    void startAnimating();
    // Stops the spinner and hides both.
    void stopAnimating();
    // Replaces the caption (null counts as empty).
    void setText(const char* text);

    // "progress_indicator/progress_indicator.png", centred on the origin.
    qe::Sprite* spinner = nullptr;
    // Grey "Arial" 24, centred, half the spinner's height below it.
    qe::Label* caption = nullptr;
};
