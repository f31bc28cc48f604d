/*
 * Makes a page that takes its size from the director's window once, in init().
 */
#include "scene/Scene.h"

#include "core/Director.h"

namespace qe {

Scene* Scene::create() {
    return make<Scene>();
}

bool Scene::init() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared().winSize());
    return true;
}

}  // namespace qe
