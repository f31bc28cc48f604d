#include "pagekit/SpellPageScene.h"

#include "scene/Scene.h"

qe::Scene* spellPageScene(qe::Node* page) {
    if (page == nullptr)
        return nullptr;
    qe::Scene* container = qe::Scene::create();
    container->addChild(page);
    return container;
}
