// The pause of a running game page: Space, Escape and the window losing the focus open it.
// The page's clock stops (its tick does nothing while paused) and the pause layer shows its
// three choices over the page in the player's language: resume starts the clock again,
// restart replaces the page with a new game of the same mode, the menu pops back to it.
#pragma once

#include <functional>

namespace qe {
class Layer;
class Scene;
}  // namespace qe

class SpellPauseLayer;

class SpellGamePause {
public:
    // `page` holds this object and shows the layer; while paused its keys go to the layer
    // alone (the page's keypad is off). `running` tells whether a game runs
    // (started and not yet over); `newGame` builds a new page container of the same mode.
    SpellGamePause(qe::Layer* page, std::function<bool()> running, std::function<qe::Scene*()> newGame,
                   const char* owner);
    ~SpellGamePause();
    SpellGamePause(const SpellGamePause&) = delete;
    SpellGamePause& operator=(const SpellGamePause&) = delete;

    // Pauses the game when it runs and is not paused yet; true when the pause opened.
    bool open();
    // The game is paused: the page's tick returns at once; the layer takes its keys and taps.
    bool isPaused() const { return layer_ != nullptr; }
    // The layer while paused, else null.
    SpellPauseLayer* layer() const { return layer_; }

    // The page's onEnter and onExit: while on stage, the window losing the focus pauses it.
    void enterStage();
    void exitStage();
    // Opens the pause of the game page on stage, if one is; true when it opened.
    static bool pauseOnStage();

private:
    void closed();

    qe::Layer* page_;
    std::function<bool()> running_;
    std::function<qe::Scene*()> newGame_;
    const char* owner_;
    SpellPauseLayer* layer_ = nullptr;
};
