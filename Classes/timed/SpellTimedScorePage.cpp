/*
 * Shows the result of a timed game: the score, the best score, the buttons and as many found words
 * as fit below them. The layout is built once from the constructor's values, top to bottom, and
 * addFoundWords fills the height that is left. A found word's row has a SpellWordVoice kept in
 * voices_, which the stage callbacks put on standby and dismiss. Buttons and keys share handlers
 * that pass on to shell_, which is also told when the page enters and starts to leave.
 */
#include "timed/SpellTimedScorePage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "ads/KvAdManager.h"
#include "base/Log.h"
#include "core/Director.h"
#include "data/SpellMusic.h"
#include "data/SpellWord.h"
#include "data/WordDB.h"
#include "pagekit/SpellAddToBook.h"
#include "pagekit/SpellLearnStyle.h"
#include "pagekit/SpellPageScene.h"
#include "pagekit/SpellResultParts.h"
#include "pagekit/SpellWordVoice.h"
#include "scene/FadeTransition.h"
#include "scene/Scene.h"
#include "timed/SpellTimedPage.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "util/SpellMeaningLines.h"
#include "util/SpellPageStyle.h"

namespace {
// The list of found words, in design points and parts of the page's width.
constexpr float kRowFontSize = 28;
// Multiplied by layoutScale before use, like the gap below; the X values further down are
// multiplied by the page's width instead.
constexpr float kRowHeight = 44;
constexpr float kListGap = 20;
constexpr float kIconScale = 0.5f;
constexpr float kSpeakerX = 0.07f;
constexpr float kWordX = 0.13f;
constexpr float kMeaningX = 0.40f;
// The meaning column runs from 0.40 to 0.86 of the width, and addFoundRow cuts the text to that
// 46% so that it ends before the add button.
constexpr float kMeaningRight = 0.86f;
constexpr float kAddX = 0.93f;
}  // namespace

qe::Scene* SpellTimedScorePage::scene(SPELL_GAME_TYPE type, int score, SPELL_BTN_COLOR color,
                                      std::vector<std::string> found) {
    return spellPageScene(create(type, score, color, std::move(found)));
}

// The replay function captures type by value, because shell_ keeps it after the constructor's
// parameters are gone.
SpellTimedScorePage::SpellTimedScorePage(SPELL_GAME_TYPE type, int gameScore, SPELL_BTN_COLOR theme,
                                         std::vector<std::string> found)
    : score(gameScore),
      color(theme),
      gameType(type),
      foundWords(std::move(found)),
      shell_(
          type, gameScore, [type] { return SpellTimedPage::scene(type); }, "SpellTimedScorePage") {}

SpellTimedScorePage::~SpellTimedScorePage() = default;

bool SpellTimedScorePage::init() {
    if (!qe::Layer::init())
        return false;
    setKeypadEnabled(true);
    buildLayout();
    return true;
}

void SpellTimedScorePage::buildLayout() {
    qe::Director& director = qe::Director::shared();
    winSize = director.winSize();
    const float visibleWidth = director.visibleSize().width;
    layoutScale = spellLayoutScale();
    const float W = winSize.width;
    // The vertical unit, 1.2% of the page's height. On a page 1000 high it is 12, so the title's
    // upper edge is 144 below the top without found words and 72 with them.
    const float u = 0.012f * winSize.height;
    const SpellBtnTheme& theme = spellBtnTheme(color);
    float y = winSize.height;

    // The size follows the visible width: 90 at 640, 45 at 320.
    auto* title = qe::Label::create("GAME OVER", kSpellLetterFont, 90 * visibleWidth / 640);
    title->setColor(spellTextOnPage(theme.themeColor));
    const float gh = title->contentSize().height;
    // A page listing found words gives the title half its top band, for more rows.
    y -= (foundWords.empty() ? 12 : 6) * u + gh / 2;
    title->setPosition(W / 2, y);
    addChild(title);
    y -= gh / 2 + 2 * u;

    y -= u;
    spellAddScoreCard(this, color, score, W / 2, y);
    y -= u;
    const qe::Label* best = shell_.addBest(this, spellAddResultButtons(this, color, W, y - u));
    // The list starts at the lower edge of the best-score label, so that label has to be placed
    // first.
    addFoundWords(best->position().y - best->contentSize().height / 2);
}

// One gap is kept above the list and one below. At scale 1 with y = 400, 360 remain and eight rows
// of 44 fit: eight words are all shown, while twelve give seven rows and "+5 more". Rows are taken
// from the front, so the words counted are the ones found last.
void SpellTimedScorePage::addFoundWords(float y) {
    if (foundWords.empty())
        return;
    const float s = layoutScale;
    const float rowHeight = kRowHeight * s;
    y -= kListGap * s;
    const float room = y - kListGap * s;
    // A negative room would give a negative row count, so it becomes 0.
    const int fit = room > 0 ? static_cast<int>(std::floor(room / rowHeight)) : 0;
    const int count = static_cast<int>(foundWords.size());
    // With more words than rows, the last row counts the rest.
    const int shown = count <= fit ? count : std::max(fit - 1, 0);
    for (int i = 0; i < shown; ++i) {
        addFoundRow(foundWords[i], y - rowHeight / 2);
        y -= rowHeight;
    }
    // When not even one row fits, the count is left out as well.
    if (shown == count || fit == 0)
        return;
    char text[48];
    std::snprintf(text, sizeof text, spellLanguageIsChinese() ? "还有 %d 个" : "+%d more", count - shown);
    qe::Label* more = qe::Label::create(text, kSpellTextFont, kRowFontSize * s);
    more->setName("found-more");
    more->setColor(kSpellGreyDark);
    more->setPosition(winSize.width / 2, y - rowHeight / 2);
    addChild(more);
}

// y is the middle of the row, and the row's parts are centred on it.
void SpellTimedScorePage::addFoundRow(const std::string& word, float y) {
    const float W = winSize.width;
    const float s = layoutScale;
    voices_.push_back(std::make_unique<SpellWordVoice>(word));
    // The button's callback keeps this pointer. It stays valid when voices_ grows, because the
    // vector moves the unique_ptr and not the voice it owns.
    SpellWordVoice* voice = voices_.back().get();

    qe::ImageButton* speaker =
        qe::ImageButton::create(kSpellSpeakerPicture, spellPressedPicture(kSpellSpeakerPicture));
    speaker->setCallback([voice](qe::MenuItem*) { voice->say(); });
    speaker->setScale(kIconScale * s);
    speaker->setPosition(kSpeakerX * W, y);
    qe::Menu* menu = qe::Menu::create(speaker);
    menu->setPosition(0, 0);
    addChild(menu);

    qe::Label* wordLabel = qe::Label::create(word, kSpellLetterFont, kRowFontSize * s);
    wordLabel->setName("found-word");
    wordLabel->setColor(kSpellLearnInk);
    // Anchored at the left edge, so words of different lengths start in one column.
    wordLabel->setAnchorPoint(qe::Vec2(0, 0.5f));
    wordLabel->setPosition(kWordX * W, y);
    addChild(wordLabel);

    // The first sense, cut to its column.
    const std::unique_ptr<SpellWord> entry(WordDB::sharedDB()->getWord(word));
    // A word without an entry or without senses still gets its row, with the meaning left blank.
    const std::vector<std::string> senses =
        entry != nullptr ? spellMeaningSenses(entry->cndesc) : std::vector<std::string>{};
    if (!senses.empty()) {
        const std::string line = spellMeaningLines(senses.front(), kSpellTextFont, kRowFontSize * s,
                                                   (kMeaningRight - kMeaningX) * W, 1);
        qe::Label* meaning = qe::Label::create(line, kSpellTextFont, kRowFontSize * s);
        meaning->setName("found-meaning");
        meaning->setColor(kSpellGreyDark);
        meaning->setAnchorPoint(qe::Vec2(0, 0.5f));
        meaning->setPosition(kMeaningX * W, y);
        addChild(meaning);
    }

    qe::ImageButton* add = spellAddToBookButton(this, word, gameType, kAddX * W, y);
    add->setScale(kIconScale * s);
}

void SpellTimedScorePage::onEnter() {
    qe::Layer::onEnter();
    shell_.entered();
    // The voices were made in init, so they exist by the first entry; standing by again here
    // covers a return to the stage after leave().
    for (const std::unique_ptr<SpellWordVoice>& voice : voices_)
        voice->standBy();
}

void SpellTimedScorePage::onExitTransitionDidStart() {
    qe::Layer::onExitTransitionDidStart();
    shell_.exitStarted();
    for (const std::unique_ptr<SpellWordVoice>& voice : voices_)
        voice->leave();
}

void SpellTimedScorePage::onExit() {
    // The voices may have left already when the transition started, so leave() has to bear a
    // second call. It comes before the base class takes the page off stage.
    for (const std::unique_ptr<SpellWordVoice>& voice : voices_)
        voice->leave();
    qe::Layer::onExit();
}

void SpellTimedScorePage::back_toggled(qe::Ref*) {
    shell_.back();
}

void SpellTimedScorePage::replay_toggled(qe::Ref*) {
    shell_.replay();
}

void SpellTimedScorePage::leaderboard_toggled(qe::Ref*) {
    shell_.showBoard();
}

void SpellTimedScorePage::share_toggled(qe::Ref*) {
    shell_.share();
}

void SpellTimedScorePage::keyBackClicked() {
    back_toggled(nullptr);
}

// Enter starts a new game of the same type, as the replay button does.
void SpellTimedScorePage::keyEnterClicked() {
    replay_toggled(nullptr);
}
