// The page that ends a classic game: the missed word on letter tiles in the right order, its
// Chinese meaning (Chinese devices) or its other spellings ("or eat tea", other languages),
// the word's sounds in IPA in a small grey line under the tiles, the final score on a score
// card, and back, replay, leaderboard and share buttons. The banner ad shows while the page
// is on stage. The word is said when the page has entered and again at each tap of a tile.
//
// Keys (desktop play): Enter replays, Escape goes back.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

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
class SpellLetterButton;

class SpellScorePage : public qe::Creatable<SpellScorePage, qe::Layer> {
public:
    static constexpr int kMeaningCapacity = 512;

    // A new page container holding the result of a game: `answers` (the word first, then
    // the other words its letters spell), the word's meaning (UTF-8, may be null), the score
    // and the game's colour theme. `letterCount` is the game's word length; 0 takes the
    // length of the first answer. Null when building fails.
    static qe::Scene* scene(std::vector<std::string> answers, const char* meaning, int score,
                            SPELL_BTN_COLOR color, int letterCount = 0);
    // The page itself, built; null when building fails. Typed out (over qe::Creatable's) so
    // a braced list of answers still converts.
    static SpellScorePage* create(std::vector<std::string> answers, const char* meaning, int score,
                                  SPELL_BTN_COLOR color, int letterCount = 0) {
        return qe::make<SpellScorePage>(std::move(answers), meaning, score, color, letterCount);
    }

    bool init() override;
    // Shows the banner ad.
    void onEnter() override;
    // Says the word and shows its transcription, the first time.
    void onEnterTransitionDidFinish() override;
    // Hides the banner ad; speech that arrives from now on is dropped.
    void onExitTransitionDidStart() override;
    void onExit() override;

    // A tile of the word: says the word again.
    void tile_pressed(SpellLetterButton* tile);

    // Back to the page below (the menu).
    void back_toggled(qe::Ref* sender);
    // A new game of the same word length in place of this page.
    void replay_toggled(qe::Ref* sender);
    // The leaderboard of the game's word length.
    void leaderboard_toggled(qe::Ref* sender);
    // Shares the result (the host's text of it) when the host can share.
    void share_toggled(qe::Ref* sender);
    // The classic mode played: the word length's, five letters for any other length.
    SPELL_GAME_TYPE gameType() const { return typeOf(letterCount); }

    void keyBackClicked() override;
    void keyEnterClicked() override;
    // Space says the word again.
    void keySpaceClicked() override;

    // Replaces every carriage return and line feed of `text` by a blank, in place, with one
    // log line per byte replaced.
    static void trimCRLF(char* text);

    qe::Size winSize;
    std::vector<std::string> answers;
    int score = 0;
    int letterCount = 0;
    SPELL_BTN_COLOR color = SPELL_BTN_ORANGE2;
    // The meaning, cut on a character boundary to at most 511 bytes.
    char meaning[kMeaningCapacity] = {};

    // Stores the fields; create() builds the page after it.
    SpellScorePage(std::vector<std::string> answers, const char* meaning, int score, SPELL_BTN_COLOR color,
                   int letterCount = 0);
    ~SpellScorePage() override;

    // The word's IPA line under the tiles (a blank until the transcription arrives).
    qe::Label* phoneticLabel = nullptr;
    // The "+" at the line's right end that keeps the word in the word book; null without one.
    qe::ImageButton* addBookButton = nullptr;

private:
    static SPELL_GAME_TYPE typeOf(int letterCount);
    // Each adds its part at the running height `y` and moves `y` below it.
    void addTiles(float& y);
    void addPhonetic(float& y);
    void addCaption(float& y);
    void addScoreCard(float& y);
    void addButtons(float y);

    SpellResultShell shell_;
};
