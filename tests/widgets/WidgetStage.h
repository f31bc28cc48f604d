// The stage fixture of the widget tests: one empty page, and input that takes no game time,
// so h().now() is exactly the time waited since the first touch or wait.
#pragma once

#include "core/Director.h"
#include "devtools/EngineDriver.h"
#include "testing/StageTest.h"

class WidgetStage : public qe::StageTest {
protected:
    qe::EngineHarness::Options harnessOptions() const override {
        qe::EngineHarness::Options options;
        options.inputFrame = 0;
        return options;
    }
};
