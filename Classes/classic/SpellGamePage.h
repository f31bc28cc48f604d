// The classic game: a run of words of one length L (3, 4 or 5 letters; L is also the mode,
// SPELL_GAME_TYPE). Each word's letters are shuffled onto L tiles; a tapped tile moves into
// the leftmost free vacancy and a placed tile goes back home when tapped again. A full row is
// checked against the word's answer list: a right word scores and brings the next word, a
// wrong one shakes and goes back. Each word has its own countdown of ticks; when it runs out
// with a vacancy free, the best score is offered, "TIME UP!" shows and the result page
// (SpellScorePage) replaces this one.
//
// The page is a layer in its own page container (scene()); the menu pushes it. Its first word
// is drawn when its entry transition has finished.
//
// Keys (desktop play): a typed letter taps the first home tile that shows it, Backspace sends
// the last placed tile home, Escape is the back button.
#pragma once

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Create.h"
#include "base/Geometry.h"
#include "pagekit/SpellCountdown.h"
#include "pagekit/SpellGamePause.h"
#include "scene/Layer.h"
#include "widgets/SpellBtnColor.h"

namespace qe {
class ColorLayer;
class Label;
class Scene;
}  // namespace qe

class SpellLetterButton;
class SpellPauseLayer;
class SpellWord;

class SpellGamePage : public qe::Creatable<SpellGamePage, qe::Layer> {
public:
    // Vacancies and homes for up to five letters; entries 0-4 of slotPos are vacancies,
    // 5-9 homes, 10 the tip.
    static constexpr int kMaxLetters = 5;
    static constexpr int kTipSlot = 10;
    // Seconds per countdown tick.
    static constexpr float kTickInterval = SpellCountdown::kTickSeconds;

    // A new page container holding a new game of `letterCount`-letter words; null when
    // building fails.
    static qe::Scene* scene(int letterCount);
    // create(letterCount): a built game page for `letterCount` letters; null when building
    // fails.
    explicit SpellGamePage(int letterCount);
    ~SpellGamePage() override;

    // Lays the page out (bars, back button, score, vacancies, prompt, homes, tiles).
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Draws the first word.
    void onEnterTransitionDidFinish() override;

    // Starts the next word: tiles shown anew, a fresh draw, shuffle, budget and countdown.
    void loadNextGame();
    // The tiles' tap target.
    void letter_button_pressed(SpellLetterButton* tile);
    // A tile's move into a vacancy has ended; checks the row once every tile has arrived.
    void finish_move_anim(SpellLetterButton* tile);
    // The lowest vacancy index that is free, or -1.
    int getCurrentVacancyPos() const;
    // Vacancies 0 to L - 1 are all filled.
    bool is_input_finished() const;
    // The tiles sent to vacancies 0 to L - 1 have all arrived.
    bool is_anim_finished() const;
    // Empties the vacancies and puts every tile home; `show` replays the tiles' entrance.
    void resetCurGameData(bool show);
    // The countdown step, every kTickInterval seconds.
    void tick(float dt);
    // Stops the countdown when ticks remain (a right word); otherwise does nothing.
    void stopTick();
    // Adds to the score and shows it.
    void addScore(int points);
    // The back button: back to the page below (the menu). The game is abandoned.
    void back_toggled(qe::Ref* sender);

    // Escape and Space pause a running game; Escape goes back when none runs.
    void keyBackClicked() override;
    void keySpaceClicked() override;
    // Taps the first home tile showing `ch` (either case); nothing when none does.
    void keyTyped(char ch) override;
    // Sends the tile placed last (and still placed) back home.
    void keyBackspaceClicked() override;

    // ---- Game state ---------------------------------------------------------------------
    // The word in play; null before the first word and when no word could be drawn.
    std::unique_ptr<SpellWord> curWord;
    const int wordLen;
    int score = 0;
    // The current word's letters in shuffled order.
    char letters[8] = {};
    // Every word drawn for play in this game.
    std::set<std::string> usedWords;
    // The L tiles in creation order; tile i has homeIndex i.
    std::vector<SpellLetterButton*> letterButtons;
    SPELL_BTN_COLOR color = SPELL_BTN_ORANGE2;
    // The word's ticks and budget, and the time bars.
    SpellCountdown countdown;
    char inputLetters[kMaxLetters] = {};
    bool vacancyFree[kMaxLetters] = {};
    bool tileArrived[kMaxLetters] = {};

    // ---- Presentation -------------------------------------------------------------------
    qe::Size winSize;
    qe::Label* scoreLabel = nullptr;
    // The seconds left of the word, beside the score; red in the last five.
    qe::Label* clockLabel = nullptr;
    qe::ColorLayer* leftBar = nullptr;
    qe::ColorLayer* rightBar = nullptr;
    std::array<qe::Vec2, 11> slotPos{};
    float tileScale = 1;
    SpellPauseLayer* timeUpLayer = nullptr;
    // Open while a word is in play and the time is not up; a new game of wordLen letters.
    SpellGamePause pause{this, [this] { return curWord != nullptr && timeUpLayer == nullptr; },
                         [this] { return scene(wordLen); }, "SpellGamePage"};

    // Plays the show-tile sound for a tile whose entrance begins.
    void startShowLetterButton();
    // The last tile's shake has ended: every tile home at once, the countdown goes on.
    void finish_show_error_anim();
    // The "+1" flight has landed: the point is added and the label removed.
    void finish_move_score_label(qe::Node* label);
    // Time-up: the cover, the tip, the tiles fly off; the result page follows after 3.6 s.
    void showTimeUpTips();
    // Replaces the page with the result page.
    void finish_show_timeup_tip();

private:
    // The word's time is up (or no word can be played): best score, sound, cover, result.
    void timeUp();
    void moveTile(SpellLetterButton* tile, qe::Vec2 to, bool intoVacancy);
    void startScoreFlight();
    void shakeTiles();
    void addLayout();

    // A right word's celebration or a wrong word's shake is playing: the tiles take no taps.
    bool judging_ = false;
    // The tiles in vacancies, in the order they were placed.
    std::vector<SpellLetterButton*> placedTiles_;
};
