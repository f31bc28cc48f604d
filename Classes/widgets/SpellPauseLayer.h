// A transparent full-window cover that takes every touch while it is on stage, so the
// tiles below can no longer be tapped. Game pages add one at time-up and also run their
// wait before the result page on it.
#pragma once

#include <string>

#include "scene/Layer.h"

namespace qe {
class ColorLayer;
}

class SpellPauseLayer : public qe::Creatable<SpellPauseLayer, qe::Layer> {
public:
    // create(text): a layer remembering a copy of `text` (null counts as empty), built;
    // null when building fails.
    explicit SpellPauseLayer(const char* text) : message(text ? text : "") {}
    ~SpellPauseLayer() override;
    // Builds the invisible cover; true on success.
    bool init() override;

    // Registers the layer as a swallowing targeted handler at TouchPriority::kModal (before the tiles).
    void onEnter() override;
    // Removes that registration.
    void onExit() override;
    // Prints where the touch landed (standard output, no line break) and claims it.
    bool touchBegan(qe::Touch& touch, const qe::TouchEvent& event) override;

    // Each prints its line, then fades the cover out over 0.4 s and leaves its parent.
    void onResumeBtn();
    void onGameRestartBtn();
    void onToMainPageBtn();
    // Fades `colorLayer` to 0 over 0.4 s, then calls `then` on this layer.
    void dismiss(void (SpellPauseLayer::*then)());
    // Each removes the layer from its parent.
    void toResume();
    void toGameRestart();
    void toMainPage();

    // Black at opacity 0: covers the page without showing. Owned as a child.
    qe::ColorLayer* colorLayer = nullptr;
    // The text the layer was created with; not shown.
    std::string message;
};
