// Pushes an empty page over the running one and pops it again, each without a transition
// and followed by a frame of no time: the page below leaves the stage, comes back and ends
// its entry transition once more, as it does under a dialog or a pushed page.
#pragma once

#include "core/Director.h"
#include "scene/Scene.h"
#include "testing/EngineHarness.h"

inline void coverAndUncover(qe::EngineHarness& h) {
    qe::Director::shared().pushScene(qe::Scene::create());
    h.step(0);
    qe::Director::shared().popScene();
    h.step(0);
}
