/*
 * Builds a page of coloured rectangles in endless motion and leaves the app on the back key.
 * scene() wraps a page from create() in a new scene; init() turns on key input and lays out the
 * swatches from the window size of that moment.
 */
#include "showcase/ShowcasePage.h"

#include "actions/MoveBy.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "core/Director.h"
#include "platform/HostServices.h"
#include "scene/ColorLayer.h"
#include "scene/Scene.h"

namespace qe {

Scene* ShowcasePage::scene() {
    Scene* scene = Scene::create();
    // If no page could be made, the caller still gets a scene, only an empty one.
    if (ShowcasePage* page = create())
        scene->addChild(page);
    return scene;
}

ShowcasePage* ShowcasePage::create() {
    return createAutoreleased<ShowcasePage>();
}

bool ShowcasePage::init() {
    if (!Layer::init())
        return false;
    setKeypadEnabled(true);
    addSwatches();
    return true;
}

void ShowcasePage::addSwatches() {
    const Size win = Director::shared().winSize();
    ColorLayer* header = ColorLayer::create(Color4B(209, 206, 195, 255), win.width, 120);
    header->setPosition(0, win.height - 120);
    addChild(header, -1);

    const Color4B colours[] = {
        {214, 69, 65, 255}, {80, 160, 90, 255}, {60, 110, 200, 255}, {240, 180, 40, 255}};
    for (int i = 0; i < 4; ++i) {
        ColorLayer* swatch = ColorLayer::create(colours[i], 60, 60);
        swatch->setName("swatch" + std::to_string(i));
        // The swatches start at x 60, 200, 340 and 480. They are 60 high inside the 120 high
        // header, with 30 free above and below.
        swatch->setPosition(60 + 140 * i, win.height - 90);
        addChild(swatch);
        // Two of them slide, two of them spin around their centre.
        if (i % 2 == 0) {
            // The two moves cancel out, so the swatch does not drift however often they repeat.
            swatch->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(1.0f, Vec2(40, 0)), MoveBy::create(1.0f, Vec2(-40, 0)))));
        } else {
            // A ColorLayer is placed by its corner, so this moves the pivot of the spin and not
            // the swatch.
            swatch->setAnchorPoint(Vec2(0.5f, 0.5f));
            swatch->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
        }
    }
}

void ShowcasePage::keyBackClicked() {
    log("showcase: back key, leaving");
    HostServices::shared().leaveApp();
}

}  // namespace qe
