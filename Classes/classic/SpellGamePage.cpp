/*
 * Runs the classic game as a loop around curWord and a small set of per-vacancy arrays.
 * loadNextGame() draws and shuffles a word and starts the ticks; taps and keys both go through
 * letter_button_pressed(), which fills or frees a vacancy and starts a move. The end of a move
 * into a vacancy leads to the check, which either schedules the next word or shakes the tiles and
 * resets the row. judging_ blocks input from the check until one of those has finished. tick()
 * ends the game through timeUp(), after which timeUpLayer blocks input.
 */
#include "classic/SpellGamePage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "actions/CallBack.h"
#include "actions/Delay.h"
#include "actions/EaseElasticInOut.h"
#include "actions/EaseElasticOut.h"
#include "actions/JumpTo.h"
#include "actions/MoveTo.h"
#include "actions/RotateBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "base/Log.h"
#include "classic/SpellClassicWords.h"
#include "classic/SpellScorePage.h"
#include "core/Director.h"
#include "data/SPELL_GAME_TYPE.h"
#include "data/SpellGameLog.h"
#include "data/SpellHighScore.h"
#include "data/SpellMusic.h"
#include "data/SpellWord.h"
#include "data/SpellWordBook.h"
#include "data/WordDB.h"
#include "pagekit/SpellGameEffects.h"
#include "pagekit/SpellGameParts.h"
#include "pagekit/SpellPageScene.h"
#include "pagekit/SpellTileKeys.h"
#include "pagekit/SpellTimeUp.h"
#include "scene/ColorLayer.h"
#include "scene/FadeTransition.h"
#include "scene/Scene.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/Sprite.h"
#include "util/SpellPageStyle.h"
#include "widgets/SpellLetterButton.h"
#include "widgets/SpellPauseLayer.h"
#include "widgets/SpellTouch.h"

namespace {

constexpr const char* kVacancyPicture = "c/game2/game_grid_bg_118.png";
constexpr const char* kHomePicture = "c/game2/game_grid_bg_120.png";

constexpr float kMoveSeconds = 0.36f;
constexpr float kShowDelay = 0.12f;
constexpr float kShowStagger = 0.14f;
constexpr float kShowSeconds = 0.24f;
constexpr float kNextWordDelay = 1.2f;
constexpr float kTipHold = 1.8f;
constexpr float kResultDelay = 3.6f;
constexpr float kFlyOffSeconds = 0.72f;
constexpr int kShuffleSwaps = 50;
// A tile runs at most one move: a new one replaces the move still running.
constexpr int kMoveTag = 0x5e11;

// Ticks of 0.02 s per word.
int budgetTicks(int letterCount) {
    // At 0.02 s a tick this gives 6 s for three letters, 15 s for four and 30 s for five.
    switch (letterCount) {
        case 3:
            return 300;
        case 4:
            return 750;
        default:
            return 1500;
    }
}

// Share of the width the vacancy row spans.
float rowFactor(int letterCount) {
    // A cell is this share divided by the letter count: 0.2 of the width for three or four
    // letters, 0.18 for five.
    switch (letterCount) {
        case 3:
            return 0.6f;
        case 4:
            return 0.8f;
        default:
            return 0.9f;
    }
}

}  // namespace

qe::Scene* SpellGamePage::scene(int letterCount) {
    return spellPageScene(create(letterCount));
}

SpellGamePage::SpellGamePage(int letterCount) : wordLen(letterCount) {}

// Defined here, where SpellWord is a complete type, because the unique_ptr member has to delete
// it.
SpellGamePage::~SpellGamePage() = default;

bool SpellGamePage::init() {
    // The slot and vacancy arrays hold kMaxLetters entries, so a longer word would write past
    // them. The check comes before anything is laid out.
    if (wordLen < 3 || wordLen > kMaxLetters) {
        qe::log("SpellGamePage: words of %d letters cannot be played (3 to 5)", wordLen);
        return false;
    }
    if (!qe::Layer::init())
        return false;
    setKeypadEnabled(true);
    std::fill(std::begin(vacancyFree), std::end(vacancyFree), true);
    addLayout();
    return true;
}

void SpellGamePage::addLayout() {
    winSize = qe::Director::shared().winSize();
    const float W = winSize.width;
    const float H = winSize.height;
    const float s = spellLayoutScale();
    float y = H;

    const SpellTopBand band = spellAddTopBand(this, y);
    leftBar = band.leftBar;
    rightBar = band.rightBar;
    scoreLabel = band.scoreLabel;
    countdown.attachBars(leftBar, rightBar, H);
    clockLabel = spellAddClockBesideScore(this, band);
    countdown.attachClock(clockLabel);
    qe::Menu* backMenu = qe::Menu::create(band.back);
    backMenu->setPosition(0, 0);
    addChild(backMenu);
    const float y0 = y;

    const float r = rowFactor(wordLen);
    const float cell = W * r / wordLen;
    const float margin = W * (1 - r) / 2;
    qe::Size cellSize;
    float gap = 0;
    for (int i = 0; i < wordLen; ++i) {
        qe::Sprite* vacancy = qe::Sprite::create(kVacancyPicture);
        // The picture is scaled to the cell's width and keeps its proportions; a picture without a
        // width keeps scale 1. The tiles and homes reuse this scale. On a page 640 wide with three
        // letters the cell and the margin are both 128, which puts the centres at 192, 320 and
        // 448.
        const qe::Size natural = vacancy->contentSize();
        tileScale = natural.width > 0 ? cell / natural.width : 1;
        vacancy->setScale(tileScale);
        cellSize = natural * tileScale;
        gap = (y0 - 3 * cellSize.height) / 5;
        slotPos[i] = qe::Vec2(margin + (i + 0.5f) * cellSize.width, y0 - gap - cellSize.height / 2);
        vacancy->setPosition(slotPos[i]);
        addChild(vacancy);
    }

    // Worked down from y0 = 1000 with cells 128 high: the gap is (1000 - 384) / 5 = 123.2, the
    // vacancy centres lie at 812.8, the tip at 689.6, the first home row at 561.6 and a second one
    // about 134.7 lower.
    const float vacancyRow = y0 - gap - cellSize.height / 2;
    slotPos[kTipSlot] = qe::Vec2(W / 2, vacancyRow - gap);
    const float y1 = vacancyRow - gap - cellSize.height;
    // Homes take two rows, the upper one at least as full: 2 + 1, 2 + 2 or 3 + 2. inRow is the
    // number of homes in the row of j, so that each row is centred by itself. With five letters,
    // tile 3 stands to the right of tile 4, since 3 % 2 is 1 and 4 % 2 is 0.
    const int perRow = (wordLen + 1) / 2;
    for (int j = 0; j < wordLen; ++j) {
        const int row = j / perRow;
        const int inRow = j < wordLen - (wordLen % perRow) ? perRow : wordLen % perRow;
        const float x = (W - inRow * cellSize.width) / 2 + ((j % inRow) + 0.5f) * cellSize.width;
        slotPos[kMaxLetters + j] = qe::Vec2(x, y1 - row * 1.052f * cellSize.height);
    }

    y = y1 - 1.5f * cellSize.height;
    qe::Label* prompt = qe::Label::create(spellLanguageIsChinese() ? "用字母拼出一个单词" : "quorble",
                                          kSpellLetterFont, 32 * s);
    prompt->setColor(kSpellGreyLight);
    y -= 2 * prompt->contentSize().height;
    prompt->setPosition(W / 2, y);
    addChild(prompt);

    for (int k = 0; k < wordLen; ++k) {
        qe::Sprite* home = qe::Sprite::create(kHomePicture);
        home->setScale(tileScale);
        home->setPosition(slotPos[kMaxLetters + k]);
        addChild(home);
    }

    // The letters are placeholders until loadNextGame() sets the real ones; the tiles start at
    // scale 0 and stay unseen until their entrance.
    const std::string placeholder(static_cast<size_t>(wordLen), 'A');
    for (int l = 0; l < wordLen; ++l) {
        SpellLetterButton* tile = SpellLetterButton::create(color, placeholder[l], l, tileScale);
        tile->setPosition(slotPos[kMaxLetters + l]);
        tile->setTarget(this, &SpellGamePage::letter_button_pressed);
        tile->setScale(0);
        letterButtons.push_back(tile);
        addChild(tile);
    }
}

void SpellGamePage::onEnter() {
    qe::Layer::onEnter();
    SpellTouch::sharedInstance()->setUsable(true);
}

// The test of timeUpLayer covers a game that ended for want of a word, where curWord is still
// null.
void SpellGamePage::onEnterTransitionDidFinish() {
    qe::Layer::onEnterTransitionDidFinish();
    // The page comes back on stage only through its own stack moves; a game starts once.
    if (curWord != nullptr || timeUpLayer != nullptr)
        return;
    qe::log("===== game page enter finish =====");
    loadNextGame();
}

// ---- Words --------------------------------------------------------------------------------

void SpellGamePage::loadNextGame() {
    // Ends the input lock that a right word left on for its celebration.
    judging_ = false;
    resetCurGameData(true);
    qe::log("====================");
    // Assigning the new word frees the previous one, so no pointer into the old word may be kept
    // across this call.
    curWord = SpellClassicWords(*WordDB::sharedDB(), wordLen).draw(usedWords);
    if (curWord == nullptr) {
        qe::log("no %d-letter word to play: the game ends as at time-up", wordLen);
        // No word came: the placeholder letters never show.
        for (SpellLetterButton* tile : letterButtons) {
            tile->stopAllActions();
            tile->setVisible(false);
        }
        timeUp();
        return;
    }
    usedWords.insert(curWord->word);
    qe::log("word[%s] can use, listsize:%ld", curWord->word, static_cast<long>(usedWords.size()));
    std::printf("used word:");
    for (const std::string& used : usedWords)
        std::printf("%s;", used.c_str());
    std::printf("\n");

    std::snprintf(letters, sizeof letters, "%s", curWord->word);
    const int n = static_cast<int>(std::strlen(letters));
    // Swaps random pairs in place, which keeps the letters and their counts. The test of n keeps
    // the modulo from dividing by zero. The result can still happen to spell the word.
    for (int swap = 0; n > 0 && swap < kShuffleSwaps; ++swap) {
        const int i = static_cast<int>(lrand48() % n);
        const int j = static_cast<int>(lrand48() % n);
        if (i != j)
            std::swap(letters[i], letters[j]);
    }
    // Both bounds count: a word shorter than the row leaves the last tiles as they were, and a
    // longer one shows no more letters than there are tiles.
    for (int j = 0; j < n && j < static_cast<int>(letterButtons.size()); ++j) {
        letterButtons[j]->setText(letters[j]);
        letterButtons[j]->setButtonColor(color);
    }

    // The theme colour is read here, so color must already be the new word's when this method is
    // called.
    countdown.start(budgetTicks(wordLen), spellBtnTheme(color).themeColor);
    schedule(&SpellGamePage::tick, kTickInterval);
}

void SpellGamePage::resetCurGameData(bool show) {
    std::fill(std::begin(vacancyFree), std::end(vacancyFree), true);
    std::fill(std::begin(inputLetters), std::end(inputLetters), '\0');
    std::fill(std::begin(tileArrived), std::end(tileArrived), false);
    placedTiles_.clear();
    for (size_t i = 0; i < letterButtons.size(); ++i) {
        SpellLetterButton* tile = letterButtons[i];
        tile->setPosition(slotPos[kMaxLetters + tile->homeIndex]);
        // vacancyIndex may keep its old value: it is read only for a tile in a vacancy or at the
        // end of a move into one, and it is set again before either.
        tile->inVacancy = false;
        // Also drops a move still under way together with its callback, so no late arrival is
        // recorded against the emptied row.
        tile->stopAllActions();
        if (!show) {
            tile->setScale(1);
            continue;
        }
        tile->setScale(0);
        // The tiles appear one after another: the first starts after 0.12 s, the second after 0.26
        // s and the fifth after 0.68 s.
        const float delay = kShowDelay + kShowStagger * static_cast<float>(i);
        qe::log("i:%d time:%.2f", static_cast<int>(i), delay);
        tile->runAction(qe::Sequence::create(
            qe::Delay::create(delay), qe::CallBack::create([this] { startShowLetterButton(); }),
            qe::EaseElasticInOut::create(qe::ScaleTo::create(kShowSeconds, 1), kShowSeconds)));
    }
}

void SpellGamePage::startShowLetterButton() {
    SpellMusic::sharedMusic()->playShowBtnVoice();
}

// ---- Input ----------------------------------------------------------------------------------

int SpellGamePage::getCurrentVacancyPos() const {
    // Scans all five entries, even for shorter words. There are as many tiles as vacancies in the
    // row, so while one tile is at home an entry below wordLen is free and is found first.
    for (int k = 0; k < kMaxLetters; ++k) {
        if (vacancyFree[k])
            return k;
    }
    return -1;
}

bool SpellGamePage::is_input_finished() const {
    for (int k = 0; k < wordLen; ++k) {
        if (vacancyFree[k])
            return false;
    }
    return true;
}

bool SpellGamePage::is_anim_finished() const {
    for (int k = 0; k < wordLen; ++k) {
        if (!tileArrived[k])
            return false;
    }
    return true;
}

void SpellGamePage::letter_button_pressed(SpellLetterButton* tile) {
    if (tile == nullptr || timeUpLayer != nullptr)
        return;
    // Judged tiles are flashing or shaking; moving them could judge the same word twice.
    if (judging_) {
        qe::log("tile tap while the word is judged: ignored");
        return;
    }
    SpellMusic::sharedMusic()->playBtnVoice();
    if (tile->inVacancy) {
        // The way home carries no callback and so never leads to a check. The letter left in
        // inputLetters does no harm: the row is read only when full, and filling this vacancy
        // overwrites it.
        tile->inVacancy = false;
        moveTile(tile, slotPos[kMaxLetters + tile->homeIndex], false);
        if (tile->vacancyIndex >= 0 && tile->vacancyIndex < kMaxLetters)
            vacancyFree[tile->vacancyIndex] = true;
        // Any placed tile can be tapped, not just the last, so it is removed wherever it stands
        // and the others keep their order for Backspace.
        placedTiles_.erase(std::remove(placedTiles_.begin(), placedTiles_.end(), tile), placedTiles_.end());
        return;
    }
    const int k = getCurrentVacancyPos();
    if (k < 0) {
        qe::log("SpellGamePage: no free vacancy for tile %d", tile->homeIndex);
        return;
    }
    tile->inVacancy = true;
    // The vacancy is taken at once, before the tile gets there, so a quick second tap goes to the
    // next one.
    vacancyFree[k] = false;
    inputLetters[k] = tile->letter[0];
    tile->vacancyIndex = k;
    placedTiles_.push_back(tile);
    moveTile(tile, slotPos[k], true);
}

void SpellGamePage::moveTile(SpellLetterButton* tile, qe::Vec2 to, bool intoVacancy) {
    // Stopping by tag leaves other actions on the tile, such as its entrance, running.
    tile->stopActionByTag(kMoveTag);
    qe::Action* move = qe::EaseElasticOut::create(qe::MoveTo::create(kMoveSeconds, to), kMoveSeconds);
    if (intoVacancy)
        move = qe::Sequence::create(move, qe::CallBack::create([this, tile] { finish_move_anim(tile); }));
    // The tag sits on the outermost action. Stopping it therefore cancels the arrival callback as
    // well, and a tile called back in mid-flight does not report that it landed.
    move->setTag(kMoveTag);
    tile->runAction(move);
}

void SpellGamePage::keyTyped(char ch) {
    if (curWord == nullptr || timeUpLayer != nullptr || judging_)
        return;
    // Tiles in vacancies are passed over, so typing a doubled letter twice places both of its
    // tiles.
    if (SpellLetterButton* tile =
            spellTileForKey(letterButtons, ch, [](const SpellLetterButton& t) { return !t.inVacancy; }))
        letter_button_pressed(tile);
}

void SpellGamePage::keyBackspaceClicked() {
    // The call takes the tile off placedTiles_, so repeated presses walk back through the placed
    // tiles.
    if (!placedTiles_.empty() && timeUpLayer == nullptr && !judging_)
        letter_button_pressed(placedTiles_.back());
}

// ---- Checking -------------------------------------------------------------------------------

void SpellGamePage::finish_move_anim(SpellLetterButton* tile) {
    if (tile->vacancyIndex >= 0 && tile->vacancyIndex < kMaxLetters)
        tileArrived[tile->vacancyIndex] = true;
    // Filled and arrived are separate conditions: vacancies fill on the tap, while tiles land up
    // to 0.36 s later. Without the second one the word would be judged while tiles still move.
    if (!(is_input_finished() && is_anim_finished()) || judging_)
        return;
    judging_ = true;
    const std::string input(inputLetters, inputLetters + wordLen);
    // The word is compared with the whole answer list, so another word made of the same letters
    // can be right too.
    if (curWord != nullptr && curWord->isRightAnswer(input.c_str())) {
        SpellMusic::sharedMusic()->playRightVoice();
        for (SpellLetterButton* each : letterButtons)
            each->playFlashAnimation();
        startScoreFlight();
        // Stops the clock so that the 1.2 s of celebration cost the player nothing.
        stopTick();
        // The colour changes only after the delay, because the flight started above uses the old
        // one, and before loadNextGame(), which paints the tiles and the time bars with it.
        runAction(qe::Sequence::create(qe::Delay::create(kNextWordDelay), qe::CallBack::create([this] {
                                           color = spellBtnNextColor(color);
                                           loadNextGame();
                                       })));
        // Counts right words only; a wrong try or a timeout does not reach this line.
        SpellGameLog::sharedLog()->playGameOnce(wordLen);
        return;
    }
    SpellMusic::sharedMusic()->playErrorVoice();
    // The countdown is not stopped here, so a wrong word costs the time of its shake.
    shakeTiles();
}

void SpellGamePage::startScoreFlight() {
    // Flies from the middle of the vacancy row to the score. The point is added when the label
    // lands, so the shown number changes at that moment.
    SpellGameEffects::flyPoint(this, qe::Vec2(winSize.width / 2, slotPos[0].y), scoreLabel->position(),
                               spellBtnTheme(color).themeColor,
                               [this](qe::Node* label) { finish_move_score_label(label); });
}

void SpellGamePage::finish_move_score_label(qe::Node* label) {
    addScore(1);
    if (label != nullptr)
        label->removeFromParent();
}

void SpellGamePage::shakeTiles() {
    // Two hundredths of the width, 12.8 on a page 640 wide.
    const float d = 0.02f * winSize.width;
    for (size_t i = 0; i < letterButtons.size(); ++i) {
        std::function<void()> then;
        // Only the last tile carries the callback, so the row is reset once and not once per tile.
        if (i + 1 == letterButtons.size())
            then = [this] { finish_show_error_anim(); };
        SpellGameEffects::shakeAround(letterButtons[i], d, then);
    }
}

void SpellGamePage::finish_show_error_anim() {
    // The row is emptied before input opens again; a tap in between would meet vacancies that are
    // still full.
    resetCurGameData(false);
    judging_ = false;
}

void SpellGamePage::addScore(int points) {
    score += points;
    char text[16];
    // Sixteen characters hold any 32-bit int with its sign and the closing zero.
    std::snprintf(text, sizeof text, "%d", score);
    scoreLabel->setString(text);
}

// ---- Countdown ------------------------------------------------------------------------------

void SpellGamePage::tick(float /*dt*/) {
    // If the ticks run out while a wrong word shakes, the row is still full and the game goes on;
    // once the reset has freed the vacancies, a tick with no time left ends it.
    if (countdown.step() > 0)
        return;
    // A full row is still judged: the game waits for it.
    if (is_input_finished())
        return;
    timeUp();
}

void SpellGamePage::stopTick() {
    if (countdown.stop())
        unschedule(&SpellGamePage::tick);
}

void SpellGamePage::timeUp() {
    // showTimeUpTips() sets the layer, so a second call neither offers the score again nor starts
    // a second result.
    if (timeUpLayer != nullptr)
        return;
    SpellHighScore::sharedHighScore()->setHighScore(static_cast<SPELL_GAME_TYPE>(wordLen), score);
    // curWord is null when no word could be drawn, and then null is passed on.
    SpellWordBook::keepMissed(curWord ? curWord->word : nullptr, wordLen);
    SpellMusic::sharedMusic()->playTimeoutVoice();
    // Unscheduled directly, since stopTick() does nothing once the ticks have run out.
    unschedule(&SpellGamePage::tick);
    showTimeUpTips();

    const float W = winSize.width;
    // At least 1, so the modulo below cannot divide by zero. With a width of 640 the spread is
    // 426, and a tile lands between 160 to the left and 265 to the right of where it was.
    const long spread = std::max(1L, static_cast<long>(std::floor(2 * W / 3)));
    for (SpellLetterButton* tile : letterButtons) {
        // A move still running would pull the tile to its slot against the jump.
        tile->stopActionByTag(kMoveTag);
        const qe::Vec2 p = tile->position();
        const float h = tile->contentSize().height;
        const float x = p.x - W / 4 + static_cast<float>(lrand48() % spread);
        const float turn = static_cast<float>(lrand48() % 120);
        // The jump ends two tile heights below the lower edge, so the tile leaves the page,
        // turning by 0 to 119 degrees on the way.
        tile->runAction(
            qe::Spawn::create(qe::JumpTo::create(kFlyOffSeconds, qe::Vec2(x, -2 * h), 3.2f * h, 1),
                              qe::RotateBy::create(kFlyOffSeconds, turn)));
    }
}

void SpellGamePage::showTimeUpTips() {
    // The callback, run after the full 3.6 s, opens the result page.
    timeUpLayer = SpellTimeUp::show(this, "SpellGamePage", slotPos[kTipSlot], kTipHold, kResultDelay,
                                    [this] { finish_show_timeup_tip(); });
}

void SpellGamePage::finish_show_timeup_tip() {
    std::vector<std::string> answers;
    const char* meaning = "";
    // The answers are copied, but meaning points into curWord. The result scene is therefore built
    // while this page and its word are still alive, before spellShowResult() is called.
    if (curWord != nullptr) {
        answers = curWord->answers;
        meaning = curWord->cndesc;
    }
    qe::Scene* result = SpellScorePage::scene(answers, meaning, score, color, wordLen);
    spellShowResult(result, "SpellGamePage");
}

// ---- Leaving --------------------------------------------------------------------------------

void SpellGamePage::back_toggled(qe::Ref* /*sender*/) {
    spellGoBack();
}

void SpellGamePage::keyBackClicked() {
    back_toggled(nullptr);
}
