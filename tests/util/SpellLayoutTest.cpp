// The layout scale of the pages, across view widths.
#include "util/SpellPageStyle.h"

#include <gtest/gtest.h>

#include "testing/HarnessTest.h"
#include "testing/NamedCase.h"

namespace {

struct ScaleCase : qe::NamedCase {
    float width;
    float scale;
};

class SpellLayoutScaleTest : public qe::HarnessTest, public ::testing::WithParamInterface<ScaleCase> {
protected:
    qe::EngineHarness::Options harnessOptions() const override {
        return {.viewSize = {GetParam().width, GetParam().width * 1136 / 640}};
    }
};

// From the design width up the scale grows by 0.72 of the width; below it the design is
// fitted to the width, so nothing of a 640-point layout falls off a narrow screen.
TEST_P(SpellLayoutScaleTest, FollowsTheVisibleWidth) {
    EXPECT_FLOAT_EQ(spellLayoutScale(), GetParam().scale);
    EXPECT_LE(640 * spellLayoutScale(), GetParam().width + 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Widths, SpellLayoutScaleTest,
                         ::testing::Values(ScaleCase{{"Design"}, 640, 1.0f}, ScaleCase{{"Wide"}, 960, 1.36f},
                                           ScaleCase{{"Tablet"}, 1280, 1.72f},
                                           ScaleCase{{"Narrow360"}, 360, 0.5625f},
                                           ScaleCase{{"Narrow480"}, 480, 0.75f}),
                         qe::CaseName());

}  // namespace
