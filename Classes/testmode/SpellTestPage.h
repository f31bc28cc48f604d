// The test game: the Chinese meaning of an English word is shown and the player types the
// word on twenty-six letter tiles, a to z, with a delete and a check button. Each word has a
// countdown of 750 ticks of 0.02 s; a right word scores a point and brings the next word, a
// wrong one shakes "ERROR" and clears the letters while the countdown runs on. The first
// word whose countdown runs out ends the game: the best score is offered, "TIME UP!" shows
// and 1.8 s later the result page (SpellTestScorePage) replaces this one.
//
// The type (8, 9 or 10) chooses the band of grades the words come from. Within one game no
// word text is asked twice while the band has another; once every word of the band was
// asked, words come again, and a band with no word at all ends the game as time-up does.
//
// Keys (desktop play): a typed letter taps that letter's tile, Backspace is delete, Enter is
// check, Escape is the back button.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/Create.h"
#include "base/Geometry.h"
#include "data/SPELL_GAME_TYPE.h"
#include "data/SpellWord.h"
#include "pagekit/SpellCountdown.h"
#include "pagekit/SpellGamePause.h"
#include "scene/Layer.h"
#include "testmode/SpellTestWords.h"
#include "widgets/SpellBtnColor.h"

namespace qe {
class ColorLayer;
class Label;
class Scene;
}  // namespace qe

class SpellLetterButton;
class SpellPauseLayer;

class SpellTestPage : public qe::Creatable<SpellTestPage, qe::Layer> {
public:
    static constexpr int kLetterCount = 26;
    static constexpr int kTicksPerWord = 750;
    // Seconds per countdown tick.
    static constexpr float kTickInterval = SpellCountdown::kTickSeconds;
    // From time-up to the switch to the result page.
    static constexpr float kTimeUpSeconds = 1.8f;

    // A new page container holding a new test game of `type` (8 easy, 9 medium, 10 hard);
    // null when building fails.
    static qe::Scene* scene(int type);
    // create(type): a built page; null when building fails.
    explicit SpellTestPage(int type);
    ~SpellTestPage() override;

    // The grades a type draws from, exclusive at both ends: 8 gives (0, 3), 9 gives (3, 5),
    // 10 and every other value (5, 10).
    static void gradeBounds(int type, int& lower, int& upper);

    // Lays the page out (bars, back button, score, meaning, word, prompt, tiles, buttons).
    bool init() override;
    // Opens the touch gate.
    void onEnter() override;
    void onExit() override;
    // Asks the first word, the first time only: the page comes back on stage when a page
    // pushed over it is popped, and its game goes on.
    void onEnterTransitionDidFinish() override;

    // The next word: clears the input, stops the old countdown, draws, shows the meaning
    // and starts a countdown of 750 ticks.
    void loadNextGame();
    // The tiles' tap target: appends the tile's letter.
    void letter_button_pressed(SpellLetterButton* tile);
    // Removes the last typed letter.
    void del_toggled(qe::Ref* sender);
    // Checks the typed letters against the word (ignored while a check is shown).
    void check_toggled(qe::Ref* sender);
    // Back to the page below (the menu); the game is abandoned.
    void back_toggled(qe::Ref* sender);
    // Shows the typed letters, or the blinking prompt when there are none.
    void updateWordLabel();
    // Adds to the score and shows it.
    void addNumber(int number);
    // One countdown step; the last one ends the game.
    void page_tick(float dt);
    // Stops the countdown when ticks remain; otherwise does nothing.
    void stopTick();
    // Grows both time bars with the share of the word's time used.
    void updateProgressBar();
    // Time-up: best score, cover, tip, and the switch 1.8 s later.
    void showTimeUpTips();
    // Replaces the page with the result page of this game.
    void finish_show_timeup_tip();
    // The "+1" label `flight` has landed: the point, the label removed, the next word.
    void add_score_anim_finished(qe::Node* flight);
    // The "ERROR" shake has ended: the typed letters are cleared.
    void error_anim_finished();

    // Escape: the back button.
    // Escape and Space pause a running game; Escape goes back when none runs.
    void keyBackClicked() override;
    void keySpaceClicked() override;
    // A letter (either case) taps its tile; other characters do nothing. Ignored once time
    // is up, as the cover keeps the tiles from being tapped.
    void keyTyped(char ch) override;
    // Backspace: the delete button.
    void keyBackspaceClicked() override;
    // Enter: the check button.
    void keyEnterClicked() override;

    // ---- Game state ---------------------------------------------------------------------
    const SPELL_GAME_TYPE gameType;
    int score = 0;
    // From a check until its flight or shake has ended.
    bool checking = false;
    SPELL_BTN_COLOR color = SPELL_BTN_ORANGE2;
    // The word's ticks (750) and the time bars.
    SpellCountdown countdown;
    // The word being asked (owned); null before the first draw and when none could be drawn.
    std::unique_ptr<SpellWord> curWord;
    // The text of every word asked in this game.
    std::set<std::string> usedWords;
    std::string inputText;
    // Tile i shows the i-th letter of the alphabet.
    std::vector<SpellLetterButton*> letterButtons;

    // ---- Presentation -------------------------------------------------------------------
    qe::Size winSize;
    qe::Label* scoreLabel = nullptr;
    // The seconds left of the word, beside the score; red in the last five.
    qe::Label* clockLabel = nullptr;
    qe::ColorLayer* leftBar = nullptr;
    qe::ColorLayer* rightBar = nullptr;
    qe::Label* meaningLabel = nullptr;
    qe::Label* wordLabel = nullptr;
    qe::Label* inputTipLabel = nullptr;
    SpellPauseLayer* timeUpLayer = nullptr;
    // Open once the countdown has started and until the time is up; a new game of gameType.
    SpellGamePause pause{this, [this] { return started_ && timeUpLayer == nullptr; },
                         [this] { return scene(gameType); }, "SpellTestPage"};
    qe::Vec2 tipPos;
    float tileScale = 1;

protected:
    // ---- What a game built on this page changes (the listen-and-spell game) --------------
    // A word for the next question, owned by the caller; null when there is none: a word of
    // the type's band.
    virtual std::unique_ptr<SpellWord> drawWord();
    // Shows the question for curWord: its meaning, one line per part of speech.
    virtual void showQuestion();
    // Whether the typed letters answer curWord: as the test pool judges (SpellTestWords).
    virtual bool isRightAnswer(const std::string& typed);
    // Called when a check found the answer right, before the "+1" flies: nothing.
    virtual void answeredRight() {}
    // The page that follows the game: the test result page of this type.
    virtual qe::Scene* resultScene();
    // The countdown of curWord has run out (after the time-out sound): the game ends.
    virtual void timeRanOut();
    // No word can be asked: the game ends as at time-up.
    virtual void endWithoutWord();

private:
    void startScoreFlight();
    void startErrorShake();

    // The band's words, bound to the shared word store at the first draw.
    std::optional<SpellTestWords> words_;
    // The first word has been asked (a game starts once).
    bool started_ = false;
};
