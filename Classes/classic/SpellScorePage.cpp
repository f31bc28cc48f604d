/*
 * Lays out a result page from top to bottom and hands its behaviour to a shared shell object. The
 * constructor stores the answers, score, theme and cleaned meaning; init() then passes one running
 * height through the add methods, so their call order is the order on screen. The shell is told of
 * the four stage events and does the speaking, going back, replaying, leaderboard and sharing,
 * while taps and keys merely forward to it.
 */
#include "classic/SpellScorePage.h"

#include <string>
#include <utility>

#include "ads/KvAdManager.h"
#include "base/Log.h"
#include "classic/SpellGamePage.h"
#include "core/Director.h"
#include "data/SpellMusic.h"
#include "data/SpellWord.h"
#include "pagekit/SpellAddToBook.h"
#include "pagekit/SpellPageScene.h"
#include "pagekit/SpellResultParts.h"
#include "pagekit/SpellWordVoice.h"
#include "scene/FadeTransition.h"
#include "scene/Scene.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "util/SpellMeaningLines.h"
#include "util/SpellPageStyle.h"
#include "widgets/SpellLetterButton.h"

namespace {

// The other spellings, between the meaning's grey and the prompts': 5.2 : 1 on the page.
constexpr qe::Color3B kSpellingsColor{96, 92, 86};
// The meaning shows at most this many parts of speech.
constexpr int kMeaningLines = 4;

}  // namespace

SpellScorePage::~SpellScorePage() = default;

qe::Scene* SpellScorePage::scene(std::vector<std::string> answers, const char* meaning, int score,
                                 SPELL_BTN_COLOR color, int letterCount) {
    return spellPageScene(create(std::move(answers), meaning, score, color, letterCount));
}

// Members are initialised in the order the header declares them, so the length fallback must read
// the member answers, as list has already been moved from. The shell comes last because typeOf()
// needs letterCount. A length of 0 with "tea" in front gives 3, and with no answers it stays 0.
// The replay lambda holds this and reads letterCount only when it runs.
SpellScorePage::SpellScorePage(std::vector<std::string> list, const char* text, int points,
                               SPELL_BTN_COLOR theme, int length)
    : answers(std::move(list)),
      score(points),
      letterCount(length > 0 ? length : (answers.empty() ? 0 : static_cast<int>(answers.front().size()))),
      color(theme),
      shell_(
          typeOf(letterCount), points, [this] { return SpellGamePage::scene(letterCount); },
          "SpellScorePage") {
    spellCopyText(meaning, sizeof meaning, text, "SpellScorePage");
    trimCRLF(meaning);
}

bool SpellScorePage::init() {
    if (!qe::Layer::init())
        return false;
    setKeypadEnabled(true);
    winSize = qe::Director::shared().winSize();
    // Heights count upwards from the bottom edge, so moving down the page means subtracting from
    // y.
    float y = winSize.height;
    y -= 0.08f * winSize.height;
    addTiles(y);
    addPhonetic(y);
    qe::log("aslist:%ld", static_cast<long>(answers.size()));
    addCaption(y);
    y -= 18 * spellLayoutScale();
    addScoreCard(y);
    addButtons(y);
    return true;
}

void SpellScorePage::addTiles(float& y) {
    if (answers.empty())
        return;
    const std::string& word = answers.front();
    const int count = static_cast<int>(word.size());
    const float W = winSize.width;
    // The smaller share keeps three tiles from growing too large: each gets 0.72 / 3 = 0.24 of the
    // page width, against 0.225 for four letters and 0.18 for five.
    const float r = count == 3 ? 0.72f : 0.9f;
    // Created only to measure the unscaled picture; it is not added to the page. At width 640 four
    // letters get 144 each, so a picture 96 wide gives a scale of 1.5.
    qe::Sprite* probe = qe::Sprite::create(spellBtnTheme(color).tilePicture);
    const float natural = probe->contentSize().width;
    const float t = natural > 0 ? (W * r / static_cast<float>(count)) / natural : 1;
    std::vector<SpellLetterButton*> tiles;
    for (int i = 0; i < count; ++i) {
        // One tile per byte, so the word has to consist of single-byte letters.
        tiles.push_back(SpellLetterButton::create(color, word[i], i, t));
        tiles.back()->setTarget(this, &SpellScorePage::tile_pressed);
    }
    const qe::Size tileSize = tiles.front()->contentSize();
    y -= tileSize.height / 2;
    for (int i = 0; i < count; ++i) {
        // Centres the row: with width 640 and four tiles 144 wide, the centres fall at 104, 248,
        // 392 and 536.
        const float x = (W - tileSize.width * static_cast<float>(count)) / 2 + tileSize.width / 2 +
                        static_cast<float>(i) * tileSize.width;
        tiles[i]->setPosition(x, y);
        addChild(tiles[i]);
    }
    y -= tileSize.height / 2 + 18 * spellLayoutScale();
}

void SpellScorePage::addPhonetic(float& y) {
    if (answers.empty())
        return;
    phoneticLabel = shell_.addVoice(this, answers.front(), winSize.width / 2, y);
    // "+": the word into the word book, at the right end of its transcription's line.
    const float s = spellLayoutScale();
    // The height comes from the label itself, so the button stays level with the transcription
    // wherever the shell put it.
    addBookButton = spellAddToBookButton(this, answers.front(), gameType(), 0, phoneticLabel->position().y);
    addBookButton->setScale(0.6f * s);
    addBookButton->setPosition(winSize.width - addBookButton->contentSize().width * 0.6f * s,
                               phoneticLabel->position().y);
}

void SpellScorePage::addCaption(float& y) {
    const float s = spellLayoutScale();
    const qe::Size box(0.9f * winSize.width, 0);
    qe::Label* caption = nullptr;
    if (spellLanguageIsChinese()) {
        // Leaving here keeps y as it was, so the score card moves up and no gap is left for a
        // missing caption.
        if (meaning[0] == '\0')
            return;
        // One line per part of speech, each cut to the box's width.
        const std::string lines =
            spellMeaningLines(meaning, kSpellTextFont, 32 * s, box.width, kMeaningLines);
        caption = qe::Label::create(lines, kSpellTextFont, 32 * s, box, qe::TextHAlign::Center,
                                    qe::TextVAlign::Center);
        caption->setColor(kSpellGreyDark);  // what the player is there to learn
        qe::log("fontsize:%.2f cn desc size:%.2f,%.2f", 32 * s, caption->contentSize().width,
                caption->contentSize().height);
    } else if (answers.size() > 1) {
        std::string text = "or";
        // Starts at 1 because the first answer is already on the tiles: "ate", "eat", "tea" gives
        // "or eat tea".
        for (size_t i = 1; i < answers.size(); ++i)
            text += " " + answers[i];
        caption = qe::Label::create(text, kSpellLetterFont, 40 * s, box, qe::TextHAlign::Center,
                                    qe::TextVAlign::Center);
        caption->setColor(kSpellingsColor);
    } else {
        return;
    }
    const float hc = caption->contentSize().height;
    y -= hc / 2;
    caption->setPosition(winSize.width / 2, y);
    addChild(caption);
    y -= hc / 2;
}

void SpellScorePage::addScoreCard(float& y) {
    spellAddScoreCard(this, color, score, winSize.width / 2, y);
    y -= 18 * spellLayoutScale();
}

void SpellScorePage::addButtons(float y) {
    // This gap adds to the one addScoreCard() already took, 36 scaled units in all. y is passed by
    // value since nothing is placed below the buttons.
    shell_.addBest(this, spellAddResultButtons(this, color, winSize.width, y - 18 * spellLayoutScale()));
}

void SpellScorePage::onEnter() {
    qe::Layer::onEnter();
    shell_.entered();
}

void SpellScorePage::onEnterTransitionDidFinish() {
    qe::Layer::onEnterTransitionDidFinish();
    shell_.entryFinished();
}

void SpellScorePage::onExitTransitionDidStart() {
    qe::Layer::onExitTransitionDidStart();
    shell_.exitStarted();
}

// The shell goes first here, while the layer's own exit has not yet run; the other three stage
// events call the layer first.
void SpellScorePage::onExit() {
    shell_.exited();
    qe::Layer::onExit();
}

void SpellScorePage::tile_pressed(SpellLetterButton* /*tile*/) {
    shell_.sayWord();
}

void SpellScorePage::back_toggled(qe::Ref* /*sender*/) {
    shell_.back();
}

void SpellScorePage::replay_toggled(qe::Ref* /*sender*/) {
    shell_.replay();
}

// Any length other than 3 or 4 counts as five: a six-letter word has the five-letter type, yet
// replay still passes on the real 6.
SPELL_GAME_TYPE SpellScorePage::typeOf(int letterCount) {
    return letterCount == 3 ? SPELL_GAME_THREE : letterCount == 4 ? SPELL_GAME_FOUR : SPELL_GAME_FIVE;
}

void SpellScorePage::leaderboard_toggled(qe::Ref* /*sender*/) {
    shell_.showBoard();
}

void SpellScorePage::share_toggled(qe::Ref* /*sender*/) {
    shell_.share();
}

// The handler ignores its sender, so null will do; Enter relies on the same.
void SpellScorePage::keyBackClicked() {
    back_toggled(nullptr);
}

void SpellScorePage::keySpaceClicked() {
    shell_.sayWord();
}

void SpellScorePage::keyEnterClicked() {
    replay_toggled(nullptr);
}

void SpellScorePage::trimCRLF(char* text) {
    SpellWord::trimCRLF(text);
}
