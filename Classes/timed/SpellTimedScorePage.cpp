#include "timed/SpellTimedScorePage.h"

#include <cstdio>
#include <string>

#include "ads/KvAdManager.h"
#include "app/KvLeaderboard.h"
#include "base/Log.h"
#include "core/Director.h"
#include "data/SpellMusic.h"
#include "scene/FadeTransition.h"
#include "scene/Scene.h"
#include "timed/SpellTimedPage.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/Sprite.h"
#include "util/SpellLayout.h"
#include "util/SpellResultParts.h"

namespace {

constexpr const char* kTitleFont = "fonts/Copperplate.ttf";
constexpr const char* kScoreFont = "fonts/Piximisa.ttf";

}  // namespace

qe::Scene* SpellTimedScorePage::scene(SPELL_GAME_TYPE type, int score, SPELL_BTN_COLOR color) {
    SpellTimedScorePage* page = create(type, score, color);
    if (!page)
        return nullptr;
    qe::Scene* container = qe::Scene::create();
    container->addChild(page);
    return container;
}

bool SpellTimedScorePage::init(SPELL_GAME_TYPE type, int gameScore, SPELL_BTN_COLOR theme) {
    if (!qe::Layer::init())
        return false;
    gameType = type;
    score = gameScore;
    color = theme;
    setKeypadEnabled(true);
    buildLayout();
    return true;
}

void SpellTimedScorePage::buildLayout() {
    qe::Director& director = qe::Director::shared();
    winSize = director.winSize();
    const float visibleWidth = director.visibleSize().width;
    const float s = layoutScale = spellLayoutScale();
    const float W = winSize.width;
    const float u = 0.012f * winSize.height;
    const SpellBtnTheme& theme = spellBtnTheme(color);
    float y = winSize.height;

    auto* title = qe::Label::create("GAME OVER", kTitleFont, 90 * visibleWidth / 640);
    title->setColor(theme.themeColor);
    const float gh = title->contentSize().height;
    y -= 12 * u + gh / 2;
    title->setPosition(W / 2, y);
    addChild(title);
    y -= gh / 2 + 2 * u;

    const bool chinese = spellLanguageIsChinese();
    auto* card = qe::Sprite::create(spellScorePicture("bg", color, chinese ? "_cn" : "_en"));
    card->setScale(s);
    const float bh = card->contentSize().height * s;
    y -= u + bh / 2;
    card->setPosition(W / 2, y);
    addChild(card);

    char text[16];
    std::snprintf(text, sizeof text, "%d", score);
    auto* number = qe::Label::create(text, kScoreFont, 180 * s);
    number->setColor(theme.letterColor);
    number->setPosition(card->position());
    addChild(number);
    y -= u + bh / 2;

    auto button = [this, s](const char* name, void (SpellTimedScorePage::*handler)(qe::Ref*)) {
        auto* b = qe::ImageButton::create(spellScorePicture(name, color, ""),
                                          spellScorePicture(name, color, "_p"), this, handler);
        b->setScale(s);
        return b;
    };
    qe::ImageButton* back = button("main", &SpellTimedScorePage::back_toggled);
    qe::ImageButton* replay = button("replay", &SpellTimedScorePage::replay_toggled);
    qe::ImageButton* board = button("lb", &SpellTimedScorePage::leaderboard_toggled);
    qe::ImageButton* share = button("share", &SpellTimedScorePage::share_toggled);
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
}

void SpellTimedScorePage::onEnter() {
    qe::Layer::onEnter();
    KvAdManager::sharedManager()->startShowAds();
}

void SpellTimedScorePage::onExitTransitionDidStart() {
    qe::Layer::onExitTransitionDidStart();
    KvAdManager::sharedManager()->stopShowAds();
}

void SpellTimedScorePage::back_toggled(qe::Ref*) {
    SpellMusic::sharedMusic()->playBtnVoice();
    qe::Director::shared().popScene();
}

void SpellTimedScorePage::replay_toggled(qe::Ref*) {
    SpellMusic::sharedMusic()->playBtnVoice();
    qe::Scene* game = SpellTimedPage::scene(gameType);
    if (!game) {
        qe::log("SpellTimedScorePage: a new game could not be built; staying on the result");
        return;
    }
    qe::Director::shared().replaceScene(
        qe::FadeTransition::create(kReplayFadeSeconds, game, kSpellFadeColor));
}

void SpellTimedScorePage::leaderboard_toggled(qe::Ref*) {
    const char* board =
        gameType == SPELL_GAME_TIMED ? "spell_leaderboard_timed" : "spell_leaderboard_timed_180s";
    KvLeaderboard::showLeaderboard(board);
}

void SpellTimedScorePage::share_toggled(qe::Ref*) {
    spellShareResult();
}

void SpellTimedScorePage::keyBackClicked() {
    back_toggled(nullptr);
}

void SpellTimedScorePage::keyEnterClicked() {
    replay_toggled(nullptr);
}
