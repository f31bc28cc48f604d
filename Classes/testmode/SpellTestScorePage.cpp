#include "testmode/SpellTestScorePage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ads/KvAdManager.h"
#include "app/KvLeaderboard.h"
#include "base/Log.h"
#include "core/Director.h"
#include "data/SpellMusic.h"
#include "input/Touch.h"
#include "input/TouchPriority.h"
#include "scene/FadeTransition.h"
#include "scene/Scene.h"
#include "testmode/SpellTestPage.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/Sprite.h"
#include "util/SpellLayout.h"
#include "util/SpellResultParts.h"
#include "util/SpellWordVoice.h"

namespace {

constexpr qe::Color3B kMeaningColor{152, 152, 152};
constexpr const char* kWordFont = "fonts/Copperplate.ttf";
constexpr const char* kMeaningFont = "Arial";
constexpr const char* kScoreFont = "fonts/Piximisa.ttf";
constexpr float kReplayFadeSeconds = 0.6f;

}  // namespace

qe::Scene* SpellTestScorePage::scene(SPELL_GAME_TYPE type, int score, SPELL_BTN_COLOR color, const char* word,
                                     const char* meaning) {
    qe::Scene* container = qe::Scene::create();
    if (SpellTestScorePage* page = create(type, score, color, word, meaning))
        container->addChild(page);
    return container;
}

SpellTestScorePage::SpellTestScorePage(SPELL_GAME_TYPE type, int finalScore, SPELL_BTN_COLOR theme,
                                       const char* askedWord, const char* askedMeaning)
    : score(finalScore), color(theme), gameType(type) {
    spellCopyText(word, sizeof word, askedWord, "SpellTestScorePage");
    spellCopyText(meaning, sizeof meaning, askedMeaning, "SpellTestScorePage");
}

SpellTestScorePage::~SpellTestScorePage() = default;

bool SpellTestScorePage::init() {
    if (!qe::Layer::init())
        return false;
    winSize = qe::Director::shared().winSize();
    const float W = winSize.width;
    const float H = winSize.height;
    const float s = spellLayoutScale();
    const float u = 0.012f * H;
    const SpellBtnTheme& theme = spellBtnTheme(color);
    float y = H;

    wordLabel = qe::Label::create(word, kWordFont, 90 * qe::Director::shared().visibleSize().width / 640);
    wordLabel->setColor(theme.themeColor);
    const float wh = wordLabel->contentSize().height;
    y -= 6 * u + wh / 2;
    wordLabel->setPosition(W / 2, y);
    addChild(wordLabel);
    y -= wh / 2;
    if (word[0] != '\0') {
        voice_ = std::make_unique<SpellWordVoice>(word);
        phoneticLabel = spellPhoneticLine(this, W / 2, y);
    }

    const float f = 28 * s;
    meaningLabel = qe::Label::create(meaning, kMeaningFont, f, qe::Size(0.8f * W, 3 * f),
                                     qe::TextHAlign::Center, qe::TextVAlign::Center);
    meaningLabel->setColor(kMeaningColor);
    y -= 1.5f * f;
    meaningLabel->setPosition(W / 2, y);
    addChild(meaningLabel);
    y -= 1.5f * f + 2 * u;

    const bool chinese = spellLanguageIsChinese();
    qe::Sprite* card = qe::Sprite::create(spellScorePicture("bg", color, chinese ? "_cn" : "_en"));
    if (!card)
        return false;
    card->setScale(s);
    const float bh = card->contentSize().height * s;
    y -= u + bh / 2;
    card->setPosition(W / 2, y);
    addChild(card);

    char number[16];
    std::snprintf(number, sizeof number, "%d", score);
    qe::Label* scoreLabel = qe::Label::create(number, kScoreFont, 180 * s);
    scoreLabel->setColor(theme.letterColor);
    scoreLabel->setPosition(W / 2, y);
    addChild(scoreLabel);
    y -= u + bh / 2;

    auto button = [&](const char* kind, void (SpellTestScorePage::*handler)(qe::Ref*)) {
        return qe::ImageButton::create(spellScorePicture(kind, color, ""),
                                       spellScorePicture(kind, color, "_p"), this, handler);
    };
    qe::ImageButton* back = button("main", &SpellTestScorePage::back_toggled);
    qe::ImageButton* replay = button("replay", &SpellTestScorePage::replay_toggled);
    qe::ImageButton* board = button("lb", &SpellTestScorePage::leaderboard_toggled);
    qe::ImageButton* share = button("share", &SpellTestScorePage::share_toggled);
    // A row wider than the page at s (pictures wider than the design's) would cut its outer
    // buttons off; then it is set just as wide.
    const float natural = back->contentSize().width + replay->contentSize().width +
                          board->contentSize().width + share->contentSize().width;
    const float rowScale = natural > 0 ? std::min(s, W / natural) : s;
    for (qe::ImageButton* b : {back, replay, board, share})
        b->setScale(rowScale);
    const float mw = back->contentSize().width * rowScale;
    const float rw = replay->contentSize().width * rowScale;
    const float lw = board->contentSize().width * rowScale;
    const float sw = share->contentSize().width * rowScale;
    const float rh = replay->contentSize().height * rowScale;
    y -= u + rh / 2;
    const float backX = (W - mw - rw - lw - sw) / 2 + mw / 2;
    back->setPosition(backX, y);
    replay->setPosition(backX + rw, y);
    board->setPosition(backX + rw + lw, y);
    share->setPosition(backX + rw + lw + sw, y);
    qe::Menu* menu = qe::Menu::create(back, replay, board, share);
    menu->setPosition(0, 0);
    addChild(menu);

    setKeypadEnabled(true);
    // Below the buttons, and swallowing only taps on the word.
    setTouchMode(qe::TouchMode::Targeted);
    setTouchPriority(qe::TouchPriority::kDefault);
    setTouchEnabled(true);
    return true;
}

void SpellTestScorePage::onEnter() {
    qe::Layer::onEnter();
    KvAdManager::sharedManager()->startShowAds();
}

void SpellTestScorePage::onEnterTransitionDidFinish() {
    qe::Layer::onEnterTransitionDidFinish();
    if (voice_)
        spellStartVoice(*voice_, phoneticLabel);
}

void SpellTestScorePage::onExitTransitionDidStart() {
    qe::Layer::onExitTransitionDidStart();
    KvAdManager::sharedManager()->stopShowAds();
    if (voice_)
        voice_->leave();
}

void SpellTestScorePage::onExit() {
    if (voice_)
        voice_->leave();
    qe::Layer::onExit();
}

bool SpellTestScorePage::touchBegan(qe::Touch& touch, const qe::TouchEvent& /*event*/) {
    if (!voice_ || !wordLabel->boundingBox().contains(convertToNodeSpace(touch.location())))
        return false;
    voice_->say();
    return true;
}

void SpellTestScorePage::back_toggled(qe::Ref*) {
    SpellMusic::sharedMusic()->playBtnVoice();
    qe::Director::shared().popScene();
}

void SpellTestScorePage::replay_toggled(qe::Ref*) {
    SpellMusic::sharedMusic()->playBtnVoice();
    qe::Director::shared().replaceScene(
        qe::FadeTransition::create(kReplayFadeSeconds, SpellTestPage::scene(gameType), kSpellFadeColor));
}

void SpellTestScorePage::leaderboard_toggled(qe::Ref*) {
    KvLeaderboard::showLeaderboard(gameType == SPELL_GAME_TIMED ? "spell_leaderboard_timed"
                                                                : "spell_leaderboard_timed_180s");
}

void SpellTestScorePage::share_toggled(qe::Ref*) {
    spellShareResult();
}

void SpellTestScorePage::keyBackClicked() {
    back_toggled(nullptr);
}

void SpellTestScorePage::keyEnterClicked() {
    replay_toggled(nullptr);
}
