// The pause of a running game page: Space, Escape and the window losing the focus open it.
// The page stands still: the actions and timers of every node of its page container, its
// clock included, are held where they stand (nothing blinks, shakes or flies on under the
// layer), and the pause layer shows its three choices over it in the player's language:
// resume lets everything go on from there, restart replaces the page with a new game of the
// same mode, the menu pops back to it.
#pragma once

#include <functional>
#include <vector>

#include "base/RefPtr.h"

namespace qe {
class Layer;
class Node;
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
    // The game is paused: the page stands still; the layer takes its keys and taps.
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
    // Pauses `node` and its subtree, the layer's aside; remembers what it paused.
    void hold(qe::Node* node);
    void release();

    qe::Layer* page_;
    std::function<bool()> running_;
    std::function<qe::Scene*()> newGame_;
    const char* owner_;
    SpellPauseLayer* layer_ = nullptr;
    // What hold() paused: the page and its container (which own this object) by address,
    // the nodes below it by reference, since one may leave the page while it is paused.
    std::vector<qe::Node*> heldAbove_;
    std::vector<qe::RefPtr<qe::Node>> held_;
};
