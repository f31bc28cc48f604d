#include "timed/SpellTimedScorePage.h"

#include "ads/KvAdManager.h"
#include "base/Log.h"
#include "core/Director.h"
#include "data/SpellMusic.h"
#include "pagekit/SpellPageScene.h"
#include "pagekit/SpellResultParts.h"
#include "scene/FadeTransition.h"
#include "scene/Scene.h"
#include "timed/SpellTimedPage.h"
#include "ui/Label.h"
#include "util/SpellPageStyle.h"

qe::Scene* SpellTimedScorePage::scene(SPELL_GAME_TYPE type, int score, SPELL_BTN_COLOR color) {
    return spellPageScene(create(type, score, color));
}

SpellTimedScorePage::SpellTimedScorePage(SPELL_GAME_TYPE type, int gameScore, SPELL_BTN_COLOR theme)
    : score(gameScore),
      color(theme),
      gameType(type),
      shell_(
          type, gameScore, [type] { return SpellTimedPage::scene(type); }, "SpellTimedScorePage") {}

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
    const float u = 0.012f * winSize.height;
    const SpellBtnTheme& theme = spellBtnTheme(color);
    float y = winSize.height;

    auto* title = qe::Label::create("GAME OVER", kSpellLetterFont, 90 * visibleWidth / 640);
    title->setColor(spellTextOnPage(theme.themeColor));
    const float gh = title->contentSize().height;
    y -= 12 * u + gh / 2;
    title->setPosition(W / 2, y);
    addChild(title);
    y -= gh / 2 + 2 * u;

    y -= u;
    spellAddScoreCard(this, color, score, W / 2, y);
    y -= u;
    shell_.addBest(this, spellAddResultButtons(this, color, W, y - u));
}

void SpellTimedScorePage::onEnter() {
    qe::Layer::onEnter();
    shell_.entered();
}

void SpellTimedScorePage::onExitTransitionDidStart() {
    qe::Layer::onExitTransitionDidStart();
    shell_.exitStarted();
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

void SpellTimedScorePage::keyEnterClicked() {
    replay_toggled(nullptr);
}
