/*
 * Puts an invisible icon on the page and, once the page enters, pushes the menu's scene in the
 * same call, with no timer or input in between.
 */
#include "front/SpellSplashPage.h"

#include "base/Create.h"
#include "core/Director.h"
#include "front/SpellMenuPage.h"
#include "scene/Scene.h"
#include "ui/Sprite.h"
#include "util/SpellPageStyle.h"

namespace {
constexpr float kIconRotation = -30;
}  // namespace

qe::Scene* SpellSplashPage::scene() {
    qe::Scene* scene = qe::Scene::create();
    // A page that fails to build is left out, so the caller still gets a scene, an empty one.
    if (SpellSplashPage* page = create())
        scene->addChild(page);
    return scene;
}

SpellSplashPage* SpellSplashPage::create() {
    return qe::make<SpellSplashPage>();
}

bool SpellSplashPage::init() {
    if (!qe::Layer::init())
        return false;
    const qe::Size visible = qe::Director::shared().visibleSize();
    qe::Sprite* sprite = qe::Sprite::create(kIconPicture);
    if (!sprite)
        return false;
    icon = sprite;
    icon->setOpacity(0);
    icon->setScale(spellLayoutScale());
    icon->setPosition(visible.width / 2, visible.height / 2);
    icon->setRotation(kIconRotation);
    addChild(icon.get());
    return true;
}

void SpellSplashPage::onEnter() {
    // The layer finishes its own entering before another scene goes over it.
    qe::Layer::onEnter();
    splashAnimationFinished();
}

void SpellSplashPage::splashAnimationFinished() {
    qe::Director::shared().pushScene(SpellMenuPage::scene());
}
