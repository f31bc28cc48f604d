/*
 * Runs a review of word book entries on the test page, with tiles that hold just the letters of
 * the asked word. The session hands out the words and is told of each result, right or missed, and
 * its counts make the closing text. A missed word stays on show for a while before the next one
 * loads. When no word is left, the page shows the result and then closes itself.
 */
#include "learning/SpellReviewPage.h"

#include <cctype>
#include <cstdio>

#include "actions/CallBack.h"
#include "actions/Delay.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "core/Director.h"
#include "data/SpellClock.h"
#include "data/WordDB.h"
#include "learning/SpellLearnPage.h"
#include "scene/Scene.h"
#include "ui/Label.h"
#include "util/SpellPageStyle.h"
#include "widgets/SpellLetterButton.h"
#include "widgets/SpellTipLabel.h"

namespace {

// The gap between tiles as a share of the page's width.
constexpr float kTileGapShare = 0.02f;

}  // namespace

qe::Scene* SpellReviewPage::scene() {
    return SpellLearnPage::sceneOf<SpellReviewPage>("SpellReviewPage");
}

// A review is no mode of its own: it keeps no score, so the type only picks the page's look.
SpellReviewPage::SpellReviewPage() : Creatable(SPELL_GAME_TEST_EASY) {}
SpellReviewPage::~SpellReviewPage() = default;

std::string SpellReviewPage::doneText(int right, int total, bool chinese) {
    char text[96];
    std::snprintf(text, sizeof text, chinese ? "复习完成：%d / %d 个正确" : "REVIEW DONE: %d OF %d RIGHT",
                  right, total);
    return text;
}

bool SpellReviewPage::init() {
    if (!SpellTestPage::init())
        return false;
    // drawWord uses session_ without a null check, so no word may be drawn before this line has
    // run.
    session_ = std::make_unique<SpellReviewWords>(SpellWordBook::shared(), *WordDB::sharedDB(), spellToday());
    return true;
}

std::unique_ptr<SpellWord> SpellReviewPage::drawWord() {
    return session_->next();
}

// The word's letters, shuffled, on the first tiles, centred in rows as wide as the grid's;
// the other tiles are put away.
void SpellReviewPage::showQuestion() {
    // Called first, so that the letters and places set below are the ones that stay.
    SpellTestPage::showQuestion();
    const std::string letters = SpellReviewWords::shuffled(curWord->word);
    const float W = winSize.width;
    const float tw = letterButtons.front()->contentSize().width;
    const float gap = kTileGapShare * W;
    const std::size_t perRow = 5;
    // Only the height is used below. Row 0 puts the first tile back at that same height, so the
    // rows do not drift from question to question.
    const qe::Vec2 topLeftTile = letterButtons.front()->position();
    for (std::size_t i = 0; i < letterButtons.size(); ++i) {
        SpellLetterButton* tile = letterButtons[i];
        const bool used = i < letters.size();
        tile->setVisible(used);
        if (!used)
            continue;
        tile->setText(letters[i]);
        const std::size_t row = i / perRow;
        // Seven letters give a row of 5 and a row of 2. The subtraction cannot wrap below zero,
        // because a used tile's row starts at or before i, which is less than the letter count.
        const std::size_t inRow = std::min(perRow, letters.size() - row * perRow);
        const float rowWidth = static_cast<float>(inRow) * tw + static_cast<float>(inRow - 1) * gap;
        // With W 640 and tiles 100 wide the gap is 12.8; a row of two is 212.8 wide, so its tiles
        // are centred at 263.6 and 376.4, evenly about the middle at 320.
        const float x = (W - rowWidth) / 2 + tw / 2 + static_cast<float>(i % perRow) * (tw + gap);
        tile->setPosition(x, topLeftTile.y - static_cast<float>(row) * (tw + gap));
    }
}

bool SpellReviewPage::isRightAnswer(const std::string& typed) {
    return curWord && typed == curWord->word;
}

void SpellReviewPage::answeredRight() {
    session_->answer(curWord->word, true);
}

void SpellReviewPage::timeRanOut() {
    // The miss is reported before the wait, so it counts even if the page is left while the word
    // is on show.
    session_->answer(curWord->word, false);
    checking = true;  // no check while the missed word is on show
    wordLabel->setString(curWord->word);
    wordLabel->setOpacity(255);
    inputTipLabel->stopAllActions();
    inputTipLabel->setVisible(false);
    runAction(qe::Sequence::create(qe::Delay::create(kMissedSeconds),
                                   qe::CallBack::create([this] { loadNextGame(); })));
}

void SpellReviewPage::endWithoutWord() {
    // A second call would queue another popScene, which would also close the page below.
    if (done_)
        return;
    done_ = true;
    // With no current word and checking set, keyTyped ignores every key while the result is shown.
    curWord.reset();
    checking = true;
    const bool chinese = spellLanguageIsChinese();
    meaningLabel->setString(doneText(session_->right(), session_->answered(), chinese));
    for (SpellLetterButton* tile : letterButtons)
        tile->setVisible(false);
    runAction(qe::Sequence::create(qe::Delay::create(kDoneSeconds),
                                   qe::CallBack::create([] { qe::Director::shared().popScene(); })));
}

void SpellReviewPage::keyTyped(char ch) {
    if (checking || !curWord)
        return;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // Only visible tiles answer, so letters put away cannot be typed. When a letter is on two
    // tiles the first visible one is pressed, and the second is reached only once the first is
    // hidden.
    for (SpellLetterButton* tile : letterButtons)
        if (tile->isVisible() && tile->letter[0] == lower) {
            tile->buttonCallback(nullptr);
            return;
        }
}
