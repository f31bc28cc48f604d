// A GoogleTest fixture with one empty page on stage: put the nodes under test on `page()`
// and drive them with the harness's verbs (h().tap, h().advance, h().advanceTo, h().now).
// Override harnessOptions() for another view size, language, asset root or input frame;
// widget tests that time things from their first touch use inputFrame = 0, so touches take
// no game time and h().now() is exactly the time waited.
#pragma once

#include "scene/Scene.h"
#include "testing/HarnessTest.h"

namespace qe {

class StageTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        page_ = Scene::create();
        h().runScene(page_);
    }

    // The empty page on stage, kept by the director.
    Scene* page() const { return page_; }

private:
    Scene* page_ = nullptr;
};

}  // namespace qe
