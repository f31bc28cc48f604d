// The engine tests' fixture: the harness (testing/HarnessTest.h) with the director reset,
// the harness's log as `log_`, and a helper that puts an empty page on stage. Frames run
// through the harness's clock: h().step(dt), h().step(dt, frames), h().advance(seconds).
#pragma once

#include <gtest/gtest.h>

#include "base/Log.h"
#include "base/ReleasePool.h"
#include "core/Director.h"
#include "scene/Scene.h"
#include "testing/HarnessTest.h"

namespace qe::testing {

// A node that sets `*gone` when it is destroyed: shows who keeps a node alive.
struct GoneProbe : Node {
    explicit GoneProbe(bool* flag) : gone(flag) {}
    ~GoneProbe() override { *gone = true; }
    bool* gone;
};

class EngineFixture : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        log_ = &h().log();
    }
    Director& director() { return Director::shared(); }
    // Puts a fresh page on stage and returns it, after a frame of no time.
    Scene* startPage() {
        Scene* page = Scene::create();
        director().runWithScene(page);
        h().step(0);
        return page;
    }

    MemoryLogSink* log_ = nullptr;
};

}  // namespace qe::testing
