// The engine harness with one empty page on stage and a game clock the test reads back.
// Touches are delivered in frames of no time, so `now()` is exactly the time waited.
// Widgets are put on `page()` and driven like a player would: touch, wait, look.
#pragma once

#include <gtest/gtest.h>

#include "core/Director.h"
#include "devtools/EngineDriver.h"
#include "scene/Scene.h"
#include "testing/HarnessTest.h"

class WidgetStage : public qe::HarnessTest {
protected:
    void SetUp() override {
        qe::HarnessTest::SetUp();
        page_ = qe::Scene::create();
        h().runScene(page_);
    }

    static qe::Director& director() { return qe::Director::shared(); }
    qe::Scene* page() const { return page_; }
    qe::MemoryLogSink& log() { return h().log(); }
    // Game seconds waited since SetUp.
    double now() const { return now_; }

    void wait(double seconds) {
        h().advance(seconds);
        now_ += seconds;
    }
    void waitUntil(double target) {
        if (target > now_)
            wait(target - now_);
    }

    // Touches by world point (y up), one finger.
    void touchDown(qe::Vec2 world) {
        h().driver().touchDown(world);
        h().step(0);
    }
    void touchMove(qe::Vec2 world) {
        h().driver().touchMove(world);
        h().step(0);
    }
    void touchUp(qe::Vec2 world) {
        h().driver().touchUp(world);
        h().step(0);
    }
    void tap(qe::Vec2 world) {
        touchDown(world);
        touchUp(world);
    }

private:
    qe::Scene* page_ = nullptr;
    double now_ = 0;
};
