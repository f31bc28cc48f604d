// A transparent full-window cover that takes every touch while it is on stage, so the
// tiles below can no longer be tapped. Game pages add one at time-up and also run their
// wait before the result page on it. A paused game shows the layer with its three choices
// (showChoices): then the cover is dimmed and the choices are buttons, also on keys.
#pragma once

#include <functional>
#include <string>

#include "scene/Layer.h"

namespace qe {
class ColorLayer;
}

class SpellChoiceLayer;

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
    // Each removes the layer from its parent, then runs its hook below when set.
    void toResume();
    void toGameRestart();
    void toMainPage();

    // Shows the question `title` with the three choices as buttons labelled `resume`,
    // `restart` and `toMenu`: Space and Enter resume, R restarts, Escape and M go to the
    // menu. Each runs onResumeBtn, onGameRestartBtn or onToMainPageBtn. True when shown.
    bool showChoices(const std::string& title, const std::string& resume, const std::string& restart,
                     const std::string& toMenu);

    // Run as the layer has left after the matching choice; unset: nothing more happens.
    std::function<void()> resumed;
    std::function<void()> restarted;
    std::function<void()> wentToMenu;
    // The question of showChoices, a child; null before it and once a choice is made.
    SpellChoiceLayer* choices = nullptr;

    // Black at opacity 0: covers the page without showing. Owned as a child.
    qe::ColorLayer* colorLayer = nullptr;
    // The text the layer was created with; not shown.
    std::string message;
};
