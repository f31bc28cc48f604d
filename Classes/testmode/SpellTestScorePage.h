// The end of a test game: the word that was asked when time ran out and its meaning at the
// top, with its sounds in IPA in a small grey line under the word, the score on the theme's
// score card, and back, replay, leaderboard and share buttons. A banner ad shows while the
// page is on stage. The word is said when the page has entered and again when it is tapped.
//
// The test page replaces itself with this page, so the menu lies directly below: back pops
// to it, replay replaces this page with a new test game of the same type.
//
// Keys (desktop play): Enter is replay, Escape is back.
#pragma once

#include <functional>

#include <memory>

#include "base/Create.h"
#include "base/Geometry.h"
#include "data/SPELL_GAME_TYPE.h"
#include "pagekit/SpellResultShell.h"
#include "scene/Layer.h"
#include "widgets/SpellBtnColor.h"

namespace qe {
class ImageButton;
class Label;
class Scene;
}  // namespace qe
class SpellTestScorePage : public qe::Creatable<SpellTestScorePage, qe::Layer> {
public:
    static constexpr int kWordCapacity = 32;
    static constexpr int kMeaningCapacity = 512;

    // A new page container holding the result of a test game of `type`.
    static qe::Scene* scene(SPELL_GAME_TYPE type, int score, SPELL_BTN_COLOR color, const char* word,
                            const char* meaning);
    // create(type, score, color, word, meaning): a built page; null when building fails. The
    // texts are copied (null counts as empty; longer ones are cut on a character boundary to
    // fit the buffers).
    SpellTestScorePage(SPELL_GAME_TYPE type, int score, SPELL_BTN_COLOR color, const char* word,
                       const char* meaning);
    ~SpellTestScorePage() override;

    // Lays the page out: word, meaning, score card and score, the row of buttons.
    bool init() override;
    // Starts the banner ad.
    void onEnter() override;
    // Says the word and shows its transcription, the first time.
    void onEnterTransitionDidFinish() override;
    // Stops the banner ad, whichever way the page leaves; speech arriving later is dropped.
    void onExitTransitionDidStart() override;
    void onExit() override;
    // A tap on the word says it again; other taps are left to the buttons.
    bool touchBegan(qe::Touch& touch, const qe::TouchEvent& event) override;

    // Back to the menu below.
    void back_toggled(qe::Ref* sender);
    // A new test game of the same type, through a fade.
    void replay_toggled(qe::Ref* sender);
    // Shows the board of the test played (SpellBoards).
    void leaderboard_toggled(qe::Ref* sender);
    // Shares the result (the host's text of it) when the host can share; otherwise nothing.
    void share_toggled(qe::Ref* sender);

    // Escape: back.
    void keyBackClicked() override;
    // Enter: replay.
    void keyEnterClicked() override;
    // Space says the word again.
    void keySpaceClicked() override;

    qe::Size winSize;
    int score = 0;
    SPELL_BTN_COLOR color = SPELL_BTN_ORANGE2;
    SPELL_GAME_TYPE gameType = SPELL_GAME_TEST_EASY;
    // The "+" that keeps the word in the word book; null without a word.
    qe::ImageButton* addBookButton = nullptr;
    // The game the replay button starts; empty: a new test game of gameType.
    std::function<qe::Scene*()> replayScene;
    char word[kWordCapacity] = {};
    char meaning[kMeaningCapacity] = {};
    // The meaning, in its fixed box.
    qe::Label* meaningLabel = nullptr;
    // The word, and its IPA line under it (a blank until the transcription arrives).
    qe::Label* wordLabel = nullptr;
    qe::Label* phoneticLabel = nullptr;

private:
    SpellResultShell shell_;
};
