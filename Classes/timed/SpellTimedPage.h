// The timed game: fourteen letter tiles, a countdown of 90 (type 6) or 180 (type 7)
// seconds, and every word of the word list not yet found in this game scores one point and
// gives its tiles new letters. The page holds both the rules and their presentation.
//
// Flow: set-up builds the page and the tiles; entering the stage opens the menu's touch
// gate; when the entry transition has finished the countdown starts (one tick every 0.02 s,
// counted in calls); at 0 the best score is offered, the page is covered and, 1.8 s later,
// replaced by SpellTimedScorePage. Back pops to the page below at any time before that.
//
// On the desktop a typed letter taps the first unselected tile showing it, Backspace is the
// delete button, Enter the check button and Escape the back button.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "data/SPELL_GAME_TYPE.h"
#include "pagekit/SpellCountdown.h"
#include "pagekit/SpellGameEffects.h"
#include "scene/Layer.h"
#include "timed/SpellInputItem.h"
#include "util/SpellPageStyle.h"
#include "widgets/SpellBtnColor.h"

namespace qe {
class ColorLayer;
class Label;
class Scene;
}  // namespace qe

class SpellPauseLayer;
class TimedLetterButton;

class SpellTimedPage : public qe::Creatable<SpellTimedPage, qe::Layer> {
public:
    // Countdown ticks of a 90-second game and of any other type; one tick every kTickSeconds.
    static constexpr int kTicks90 = 4500;
    static constexpr int kTicks180 = 9000;
    static constexpr float kTickSeconds = SpellCountdown::kTickSeconds;
    // The score flight and the error shake, end to end.
    static constexpr float kFlightFadeSeconds = SpellGameEffects::kFlightFadeSeconds;
    static constexpr float kFlightMoveSeconds = SpellGameEffects::kFlightMoveSeconds;
    static constexpr float kShakeStepSeconds = SpellGameEffects::kShakeStepSeconds;
    // From time-up to the switch, and the fade of the switch.
    static constexpr float kTimeUpHoldSeconds = 1.8f;
    static constexpr float kResultFadeSeconds = kSpellResultFadeSeconds;

    // A new page container holding a new game of `type`; null when set-up fails.
    static qe::Scene* scene(int type);
    // create(type): a new game of `type` (6 or 7; any other counts as 180 seconds); null
    // when set-up fails. Its letters come from WordDB::sharedDB().
    explicit SpellTimedPage(int type);
    ~SpellTimedPage() override;
    bool init() override;
    void onEnter() override;
    // Starts the countdown, the first time only: the page comes back on stage when a page
    // pushed over it is popped, and its game goes on.
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    // ---- Rules ------------------------------------------------------------------------
    // Starts the countdown: colours the time bars and ticks every kTickSeconds.
    void loadNextGame();
    // Target of every tile; the tile has already flipped `selected`.
    void letter_button_pressed(TimedLetterButton* tile);
    void del_toggled(qe::Ref* sender);
    void check_toggled(qe::Ref* sender);
    void back_toggled(qe::Ref* sender);
    // Appends the letter tile `index` shows now.
    void addInputItem(int index);
    // Deselects the tile of the item at `position` and erases the item; a position outside
    // the list (negative included) does nothing.
    void removeInputItem(int position);
    // The position of the first item of tile `index`, or -1.
    int indexAtInputList(int index) const;
    // Shows the input on the word label, and the blinking prompt while it is empty.
    void updateWordLabel();
    bool isWordUsed(const char* word) const;
    void addScore(int points);
    void tick(float dt);
    // Ends the countdown without a time-up (no caller in the game).
    void stopTick();
    void updateProgressBar();
    void showTimeUpTips();
    void finish_show_timeup_tip();
    // End of the score flight of `flight`, the "+1" label: the point counts, the label goes.
    void add_score_anim_finished(qe::Node* flight);
    void error_anim_finished();

    // ---- Keys (desktop) ---------------------------------------------------------------
    void keyBackClicked() override;
    void keyBackspaceClicked() override;
    void keyEnterClicked() override;
    // Taps the first unselected tile showing `ch` (either case); nothing after time-up.
    void keyTyped(char ch) override;

    // ---- Game state -------------------------------------------------------------------
    const SPELL_GAME_TYPE gameType;
    int score = 0;
    SPELL_BTN_COLOR color = SPELL_BTN_ORANGE2;
    // The game's ticks (4500 or 9000) and the time bars.
    SpellCountdown countdown;
    // Tile i has index i; the page's children.
    std::vector<TimedLetterButton*> letterButtons;
    // The tapped letters of the word being built, oldest first.
    std::vector<SpellInputItem> inputItems;
    // Every accepted word in lower case, in order of acceptance.
    std::vector<std::string> usedWords;

    // ---- Presentation (children of the page) ------------------------------------------
    qe::Size winSize;
    qe::Label* scoreLabel = nullptr;
    qe::ColorLayer* leftBar = nullptr;
    qe::ColorLayer* rightBar = nullptr;
    qe::Label* wordLabel = nullptr;
    qe::Label* inputTipLabel = nullptr;
    qe::Label* timeLabel = nullptr;
    qe::Node* checkButton = nullptr;
    qe::Node* deleteButton = nullptr;
    // Made at time-up; the wait before the result page runs on it.
    SpellPauseLayer* timeUpLayer = nullptr;
    qe::Vec2 tipPos;
    // The layout scale and the tile scale.
    float layoutScale = 1;
    float tileScale = 1;

private:
    // The countdown has been started (a game starts once).
    bool started_ = false;

    void buildLayout();
    void buildTiles(float top);
    void startInputPrompt();
    void stopInputPrompt();
    std::string existingLetters() const;
    void acceptWord(const std::string& word);
    void rejectWord(const std::string& word, bool used);
};
