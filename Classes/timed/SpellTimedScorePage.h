// The end of a timed game: "GAME OVER", the score on the theme's score card, the back,
// replay, leaderboard and share buttons, the mode's best score, and the words found in the
// round, each with a speaker button that says it, its first Chinese sense and the word
// book's "+". The list takes the rows that fit above the page's foot; a last row counts
// the words left out. A banner ad shows while the page is on stage.
//
// On the desktop Enter is the replay button and Escape the back button.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "data/SPELL_GAME_TYPE.h"
#include "pagekit/SpellResultShell.h"
#include "scene/Layer.h"
#include "util/SpellPageStyle.h"
#include "widgets/SpellBtnColor.h"

namespace qe {
class Scene;
}
class SpellWordVoice;

class SpellTimedScorePage : public qe::Creatable<SpellTimedScorePage, qe::Layer> {
public:
    static constexpr float kReplayFadeSeconds = kSpellResultFadeSeconds;

    // A new page container holding the result of a game of `type` that scored `score`
    // with the words `found` (in the order found), drawn in `color`; null when set-up fails.
    static qe::Scene* scene(SPELL_GAME_TYPE type, int score, SPELL_BTN_COLOR color,
                            std::vector<std::string> found = {});
    // create(type, score, color, found): the page alone; null when set-up fails.
    SpellTimedScorePage(SPELL_GAME_TYPE type, int score, SPELL_BTN_COLOR color,
                        std::vector<std::string> found = {});
    ~SpellTimedScorePage() override;
    bool init() override;
    // Starts the banner ads after the layer's own handling; the listed words can be said.
    void onEnter() override;
    // Stops them, whichever way the page leaves; speech arriving later is dropped.
    void onExitTransitionDidStart() override;
    void onExit() override;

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

    // The words found in the round, in the order found.
    const std::vector<std::string> foundWords;

private:
    void buildLayout();
    // The rows of the found words from the running height `y` down to the page's foot.
    void addFoundWords(float y);
    void addFoundRow(const std::string& word, float y);

    SpellResultShell shell_;
    std::vector<std::unique_ptr<SpellWordVoice>> voices_;
};
