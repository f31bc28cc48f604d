#include "testmode/SpellTestScorePage.h"

#include <cstdio>
#include <cstring>

#include "ads/KvAdManager.h"
#include "app/KvBuildSettings.h"
#include "app/KvLeaderboard.h"
#include "app/KvShare.h"
#include "base/Log.h"
#include "core/Director.h"
#include "data/SpellMusic.h"
#include "scene/FadeTransition.h"
#include "scene/Scene.h"
#include "testmode/SpellTestPage.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/Sprite.h"
#include "util/LocalizedString.h"

namespace {

constexpr qe::Color3B kMeaningColor{152, 152, 152};
constexpr qe::Color3B kFadeColor{209, 206, 195};
constexpr const char* kWordFont = "fonts/Copperplate.ttf";
constexpr const char* kMeaningFont = "Arial";
constexpr const char* kScoreFont = "fonts/Piximisa.ttf";
constexpr float kReplayFadeSeconds = 0.6f;
// The number is part of the sentence: it does not follow the score.
constexpr const char* kShareSentence = "终于破纪录了, 12382分! ZIREDIZ ";

// Design sizes grow with the window's width: 1 at 640 points.
float layoutScale() {
    const double width = qe::Director::shared().visibleSize().width;
    return static_cast<float>(1 + 0.72 * (width / 640 - 1));
}

// "c/score/score_<kind>_<colour word><suffix>.png".
std::string scorePicture(const char* kind, SPELL_BTN_COLOR color, const char* suffix) {
    return std::string("c/score/score_") + kind + "_" + spellBtnTheme(color).colorWord + suffix + ".png";
}

// Copies `src` (null: empty) into `dest`, cut to capacity - 1 bytes at a UTF-8 character
// boundary, so a long text never ends in half a character.
void copyText(char* dest, std::size_t capacity, const char* src) {
    std::size_t n = src ? std::strlen(src) : 0;
    if (n >= capacity) {
        qe::log("SpellTestScorePage: a text of %zu bytes is cut to %zu", n, capacity - 1);
        n = capacity - 1;
        while (n > 0 && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80)
            --n;
    }
    if (n > 0)
        std::memcpy(dest, src, n);
    dest[n] = '\0';
}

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
    copyText(word, sizeof word, askedWord);
    copyText(meaning, sizeof meaning, askedMeaning);
}

bool SpellTestScorePage::init() {
    if (!qe::Layer::init())
        return false;
    winSize = qe::Director::shared().winSize();
    const float W = winSize.width;
    const float H = winSize.height;
    const float s = layoutScale();
    const float u = 0.012f * H;
    const SpellBtnTheme& theme = spellBtnTheme(color);
    float y = H;

    qe::Label* wordLabel =
        qe::Label::create(word, kWordFont, 90 * qe::Director::shared().visibleSize().width / 640);
    wordLabel->setColor(theme.themeColor);
    const float wh = wordLabel->contentSize().height;
    y -= 6 * u + wh / 2;
    wordLabel->setPosition(W / 2, y);
    addChild(wordLabel);
    y -= wh / 2;

    const float f = 28 * s;
    qe::Label* meaningLabel = qe::Label::create(meaning, kMeaningFont, f, qe::Size(0.8f * W, 3 * f),
                                                qe::TextHAlign::Center, qe::TextVAlign::Center);
    meaningLabel->setColor(kMeaningColor);
    y -= 1.5f * f;
    meaningLabel->setPosition(W / 2, y);
    addChild(meaningLabel);
    y -= 1.5f * f + 2 * u;

    const bool chinese = std::strcmp(LocalizedString::languageSuffix(), "cn") == 0;
    qe::Sprite* card = qe::Sprite::create(scorePicture("bg", color, chinese ? "_cn" : "_en"));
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
        auto* b = qe::ImageButton::create(scorePicture(kind, color, ""), scorePicture(kind, color, "_p"),
                                          this, handler);
        b->setScale(s);
        return b;
    };
    qe::ImageButton* back = button("main", &SpellTestScorePage::back_toggled);
    qe::ImageButton* replay = button("replay", &SpellTestScorePage::replay_toggled);
    qe::ImageButton* board = button("lb", &SpellTestScorePage::leaderboard_toggled);
    qe::ImageButton* share = button("share", &SpellTestScorePage::share_toggled);
    const float mw = back->contentSize().width * s;
    const float rw = replay->contentSize().width * s;
    const float lw = board->contentSize().width * s;
    const float sw = share->contentSize().width * s;
    const float rh = replay->contentSize().height * s;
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
    return true;
}

void SpellTestScorePage::onEnter() {
    qe::Layer::onEnter();
    KvAdManager::sharedManager()->startShowAds();
}

void SpellTestScorePage::onExitTransitionDidStart() {
    qe::Layer::onExitTransitionDidStart();
    KvAdManager::sharedManager()->stopShowAds();
}

void SpellTestScorePage::back_toggled(qe::Ref*) {
    SpellMusic::sharedMusic()->playBtnVoice();
    qe::Director::shared().popScene();
}

void SpellTestScorePage::replay_toggled(qe::Ref*) {
    SpellMusic::sharedMusic()->playBtnVoice();
    qe::Director::shared().replaceScene(
        qe::FadeTransition::create(kReplayFadeSeconds, SpellTestPage::scene(gameType), kFadeColor));
}

void SpellTestScorePage::leaderboard_toggled(qe::Ref*) {
    KvLeaderboard::showLeaderboard(gameType == SPELL_GAME_TIMED ? "spell_leaderboard_timed"
                                                                : "spell_leaderboard_timed_180s");
}

void SpellTestScorePage::share_toggled(qe::Ref*) {
    if (!KvShare::available())
        return;
    KvShare::share(shareText().c_str());
}

std::string SpellTestScorePage::shareText() {
    return std::string(kShareSentence) + KvBuildSettings::shared().value(KvBuildSetting::ResultShareLink);
}

void SpellTestScorePage::keyBackClicked() {
    back_toggled(nullptr);
}

void SpellTestScorePage::keyEnterClicked() {
    replay_toggled(nullptr);
}
