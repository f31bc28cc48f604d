// The end of a timed game: "GAME OVER", the score on the theme's score card, and the back,
// replay, leaderboard and share buttons. A banner ad shows while the page is on stage.
//
// On the desktop Enter is the replay button and Escape the back button.
#pragma once

#include "base/Ref.h"
#include "data/SPELL_GAME_TYPE.h"
#include "pagekit/SpellResultShell.h"
#include "scene/Layer.h"
#include "util/SpellPageStyle.h"
#include "widgets/SpellBtnColor.h"

namespace qe {
class Scene;
}

class SpellTimedScorePage : public qe::Creatable<SpellTimedScorePage, qe::Layer> {
public:
    static constexpr float kReplayFadeSeconds = kSpellResultFadeSeconds;

    // A new page container holding the result of a game of `type` that scored `score`,
    // drawn in `color`; null when set-up fails.
    static qe::Scene* scene(SPELL_GAME_TYPE type, int score, SPELL_BTN_COLOR color);
    // create(type, score, color): the page alone; null when set-up fails.
    SpellTimedScorePage(SPELL_GAME_TYPE type, int score, SPELL_BTN_COLOR color);
    bool init() override;
    // Starts the banner ads after the layer's own handling.
    void onEnter() override;
    // Stops them, whichever way the page leaves.
    void onExitTransitionDidStart() override;

    // Pops to the menu page below.
    void back_toggled(qe::Ref* sender);
    // Replaces the page with a new game of `gameType` through a 0.6-second fade; back to the
    // menu when none can be built.
    void replay_toggled(qe::Ref* sender);
    // Shows the board of the mode played (SpellBoards).
    void leaderboard_toggled(qe::Ref* sender);
    // Shares the result (the host's text of it) when the host can share; nothing otherwise.
    void share_toggled(qe::Ref* sender);

    void keyBackClicked() override;
    void keyEnterClicked() override;

    qe::Size winSize;
    int score = 0;
    SPELL_BTN_COLOR color = SPELL_BTN_ORANGE2;
    const SPELL_GAME_TYPE gameType;
    // The layout scale.
    float layoutScale = 1;

private:
    void buildLayout();

    SpellResultShell shell_;
};
