/*
 * Wraps pages in containers and makes the switches between them: a result replaces the running
 * page, while going back pops it off the director's stack.
 */
#include "pagekit/SpellPageScene.h"

#include "base/Log.h"
#include "core/Director.h"
#include "data/SpellMusic.h"
#include "scene/FadeTransition.h"
#include "scene/Scene.h"
#include "util/SpellPageStyle.h"

qe::Scene* spellPageScene(qe::Node* page) {
    if (page == nullptr)
        return nullptr;
    qe::Scene* container = qe::Scene::create();
    container->addChild(page);
    return container;
}

void spellShowResult(qe::Scene* result, const char* owner) {
    if (result == nullptr) {
        qe::log("%s: the result page could not be built; back to the menu", owner);
        // Popping instead of replacing uncovers the page below, so a failed result does not leave
        // the player on the finished game.
        qe::Director::shared().popScene();
        return;
    }
    qe::Director::shared().replaceScene(
        qe::FadeTransition::create(kSpellResultFadeSeconds, result, kSpellFadeColor));
}

void spellGoBack() {
    SpellMusic::sharedMusic()->playBtnVoice();
    qe::Director::shared().popScene();
}
