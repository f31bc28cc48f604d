// A GoogleTest fixture over EngineHarness: `h` is fresh for every test. Override
// harnessOptions() to change the view, language or seed of a suite.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "testing/EngineHarness.h"

namespace qe {

class HarnessTest : public ::testing::Test {
protected:
    virtual EngineHarness::Options harnessOptions() const { return {}; }
    void SetUp() override { harness_ = std::make_unique<EngineHarness>(harnessOptions()); }
    void TearDown() override { harness_.reset(); }

    EngineHarness& h() { return *harness_; }

private:
    std::unique_ptr<EngineHarness> harness_;
};

}  // namespace qe
