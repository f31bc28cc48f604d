// A fresh director with one page on stage, a readable log, a game clock the test owns and
// touches given in world points. Widgets are put on `page()` and driven like a player
// would: touch, wait, look.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "base/Log.h"
#include "core/Director.h"
#include "scene/Scene.h"

class WidgetStage : public ::testing::Test {
protected:
    void SetUp() override {
        log_ = std::make_shared<qe::MemoryLogSink>();
        qe::setLogSink(log_);
        director().reset();
        page_ = qe::Scene::create();
        director().runWithScene(page_);
        director().mainLoop(0);
    }
    void TearDown() override {
        director().reset();
        qe::setLogSink(nullptr);
    }

    static qe::Director& director() { return qe::Director::shared(); }
    qe::Scene* page() const { return page_; }
    qe::MemoryLogSink& log() { return *log_; }
    // Game seconds run since SetUp.
    double now() const { return now_; }

    // Runs frames of at most 1/60 s until `seconds` more have passed; the last frame is cut
    // so the clock lands exactly on the target.
    void wait(double seconds) { waitUntil(now_ + seconds); }
    void waitUntil(double target) {
        while (now_ < target - 1e-9) {
            const double dt = std::min(1.0 / 60, target - now_);
            director().mainLoop(static_cast<float>(dt));
            now_ += dt;
        }
    }
    // One frame without time, to deliver queued input.
    void deliver() { director().mainLoop(0); }

    // Touches by world point (y up); each is delivered in its own frame.
    qe::Vec2 toView(qe::Vec2 world) const { return {world.x, director().winSize().height - world.y}; }
    void touchDown(qe::Vec2 world, int id = 1) {
        director().dispatchTouchBegan(id, toView(world));
        deliver();
    }
    void touchMove(qe::Vec2 world, int id = 1) {
        director().dispatchTouchMoved(id, toView(world));
        deliver();
    }
    void touchUp(qe::Vec2 world, int id = 1) {
        director().dispatchTouchEnded(id, toView(world));
        deliver();
    }
    void touchCancel(qe::Vec2 world, int id = 1) {
        director().dispatchTouchCancelled(id, toView(world));
        deliver();
    }
    void tap(qe::Vec2 world, int id = 1) {
        touchDown(world, id);
        touchUp(world, id);
    }

private:
    std::shared_ptr<qe::MemoryLogSink> log_;
    qe::Scene* page_ = nullptr;
    double now_ = 0;
};
