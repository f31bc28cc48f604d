// The home page: on one vertically scrolling sheet, the title, one button per game mode
// with the mode's best score written on it, and a row of five small buttons (music,
// effects, rate, share, leaderboard). The test modes exist only in Chinese. The page stays
// on the stack under every game and result page, and keeps its best scores current by
// observing SpellHighScore. The back key leaves the app; on the desktop the digit keys
// start the modes in the order of the sheet.
//
// A mode button starts its game only on a clean tap (the menu's `moved` unset) while the
// touch gate is open; it then closes the gate, plays the button sound and pushes the game
// page. Each mode has its handler below; each handler pushes its own page.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/RefPtr.h"
#include "data/SPELL_GAME_TYPE.h"
#include "data/SpellHighScoreObserver.h"
#include "scene/Layer.h"
#include "util/SpellPageStyle.h"

namespace qe {
class Label;
class Scene;
class ScrollView;
class MenuItem;
class ImageButton;
class NineSlice;
}  // namespace qe

class KvMenu;
class SpellChoiceLayer;

class SpellMenuPage : public qe::Layer, public SpellHighScoreObserver {
public:
    // Seconds and colour of the fade the mode buttons push their pages through.
    static constexpr float kFadeSeconds = kSpellPageFadeSeconds;
    static constexpr qe::Color3B kFadeColor = kSpellFadeColor;

    // A new menu page in a new page container (autoreleased).
    static qe::Scene* scene();
    // Null when building fails.
    static SpellMenuPage* create();
    // Registers the page with SpellHighScore; the destructor removes it.
    SpellMenuPage();
    ~SpellMenuPage() override;

    // Builds the sheet: the title centred at the top, the settings row under it, the mode
    // buttons with their best scores; and the scroll bar when the sheet is taller than the view.
    bool init() override;
    // The layer's own enter handling, then a log line.
    void onEnter() override;
    // Asks whether to leave the app (quitQuestion); Enter or Y leaves, the back key or N
    // stays. While the question shows, it answers the keys.
    void keyBackClicked() override;
    // Does nothing.
    void keyMenuClicked() override;
    // A digit starts the mode at that place on the sheet ('1' the three-letter game, '0' the
    // tenth); d, b, p and r open listen and spell, the word book, progress and the review.
    void keyTyped(char ch) override;
    // Shows `score` on the label of `type`; nothing for a type without a label.
    void highScoreChanged(SPELL_GAME_TYPE type, int score) override;

    // ---- Mode buttons (each takes the tapping button) -------------------------------------
    void start3_toggled(qe::Ref* sender);
    void start4_toggled(qe::Ref* sender);
    void start5_toggled(qe::Ref* sender);
    void timed_toggled(qe::Ref* sender);
    void timed180_toggled(qe::Ref* sender);
    void t1_toggled(qe::Ref* sender);
    void t2_toggled(qe::Ref* sender);
    void t3_toggled(qe::Ref* sender);
    // ---- Learning (under the settings row) -----------------------------------------------
    void dictation_toggled(qe::Ref* sender);
    void review_toggled(qe::Ref* sender);
    void wordbook_toggled(qe::Ref* sender);
    void progress_toggled(qe::Ref* sender);
    // ---- Settings row ---------------------------------------------------------------------
    void bgmusic_toggled(qe::Ref* sender);
    void effect_toggled(qe::Ref* sender);
    void rate_toggled(qe::Ref* sender);
    void share_toggled(qe::Ref* sender);
    void leaderboard_toggled(qe::Ref* sender);

    // The question the back key asks, while it shows; null otherwise.
    SpellChoiceLayer* quitQuestion() const;

    // The menu's share text: the language's lead text followed by `link`.
    static std::string shareText(bool chinese, const std::string& link);

    // Taken when the page is built.
    qe::Size visibleSize;
    float layoutScale = 1;
    // The best-score label of each type 3 to 10 (index type - 3); the test entries are
    // null outside Chinese. Children of the scroll view.
    std::array<qe::Label*, 8> highScoreLabels{};
    // Holds the whole sheet; a child of the page.
    qe::ScrollView* scrollView = nullptr;
    // Every button of the page, in sheet order; a child of the scroll view.
    KvMenu* modeMenu = nullptr;
    // The numbers on the learning buttons: dictation's best, the words in the book, the days
    // in a row, the words due. Children of the scroll view.
    std::vector<qe::Label*> learnLabels;
    // Shown only while words are due.
    qe::ImageButton* reviewButton = nullptr;
    // The scroll bar, a child of the page; null when the whole sheet fits the view.
    qe::NineSlice* scrollBar = nullptr;

private:
    // Whether a mode button may start its game now: a clean tap with the gate open. When it
    // may not, `logsRefusal` logs why.
    bool mayStartGame(bool logsRefusal) const;
    // Closes the gate, plays the button sound and pushes `page` over the menu, through the
    // fade or directly.
    void startGame(qe::Scene* page, bool fade);
    // The sheet, from the top down; each returns the running height below what it placed.
    float addTitle(float y, float unit, bool chinese);
    float addModeButtons(float y, bool chinese, std::vector<qe::MenuItem*>& items);
    float addSettingsRow(float y, std::vector<qe::MenuItem*>& items);
    void addLearnButtons(float y, bool chinese, std::vector<qe::MenuItem*>& items);
    // Reads the word book and the dictation best into the learning buttons' numbers.
    void refreshLearning();
    // The bar at the right edge that shows how much of the sheet lies above and below.
    void addScrollBar(float contentHeight);
    qe::ImageButton* button(const std::string& picture, void (SpellMenuPage::*handler)(qe::Ref*));

    qe::RefPtr<SpellChoiceLayer> quitQuestion_;
    // The mode handlers in sheet order, for the digit keys.
    std::vector<void (SpellMenuPage::*)(qe::Ref*)> modeHandlers_;
};
