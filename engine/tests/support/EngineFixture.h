// A fresh director for every test, a log that the test can read, and helpers to run
// frames of exact length.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "base/Log.h"
#include "base/ReleasePool.h"
#include "core/Director.h"
#include "scene/Scene.h"

namespace qe::testing {

// A node that sets `*gone` when it is destroyed: shows who keeps a node alive.
struct GoneProbe : Node {
    explicit GoneProbe(bool* flag) : gone(flag) {}
    ~GoneProbe() override { *gone = true; }
    bool* gone;
};

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        log_ = std::make_shared<MemoryLogSink>();
        setLogSink(log_);
        Director::shared().reset();
    }
    void TearDown() override {
        Director::shared().reset();
        setLogSink(nullptr);
    }
    Director& director() { return Director::shared(); }
    // Runs `frames` frames of `dt` seconds each.
    void run(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            director().mainLoop(dt);
    }
    // Puts a fresh page on stage and returns it.
    Scene* startPage() {
        Scene* page = Scene::create();
        director().runWithScene(page);
        run(0);
        return page;
    }

    std::shared_ptr<MemoryLogSink> log_;
};

}  // namespace qe::testing
