/*
 * Runs each action from KvAction on a bare node and samples the one property it animates at chosen
 * moments. The sample times are absolute stage times, not steps, and each table lists them in
 * ascending order because the clock is only moved forward. Samples are taken at the turning
 * points, part of the way between them and in the next cycle, so amplitude, timing and repetition
 * are all covered.
 */
#include "widgets/KvAction.h"

#include <gtest/gtest.h>

#include "WidgetStage.h"
#include "actions/Action.h"
#include "scene/Node.h"

namespace {

class KvActionTest : public WidgetStage {
protected:
    qe::Node* onStage() {
        qe::Node* node = qe::Node::create();
        page()->addChild(node);
        return node;
    }
    struct At {
        double seconds;
        float value;
    };
};

TEST_F(KvActionTest, EndlessShakeSwingsSixTimesComesUprightThenRestsAndStartsAgain) {
    qe::Node* node = onStage();
    // Six swings of 0.06 s and one more step back to upright take 0.42 s. The 5 s rest then lasts
    // until 5.42, and the first swing of the next cycle peaks at 5.48. At 0.39 the node is half
    // way back from -6, so it reads -3.
    node->runAction(KvAction::regular_shake(6, 0.06f, 5, -1));
    const At checkpoints[] = {
        {0.06, 6}, {0.12, -6}, {0.18, 6}, {0.30, 6}, {0.36, -6}, {0.39, -3},
        {0.42, 0}, {3.00, 0},  {5.42, 0}, {5.48, 6}, {5.54, -6},
    };
    for (const At& at : checkpoints) {
        h().advanceTo(at.seconds);
        EXPECT_NEAR(at.value, node->rotation(), 0.05f) << "at " << at.seconds << " s";
    }
    // With a count of -1 the action never finishes, so it is still running after the last sample.
    EXPECT_EQ(1, node->numberOfRunningActions());
}

TEST_F(KvActionTest, CountedShakeEndsUprightAfterItsCycles) {
    qe::Node* node = onStage();
    // Six swings and the return take 7 * 0.05 = 0.35 s, and the 0.2 s rest completes the cycle.
    // Two cycles end at 1.10, and 0.60 is the first peak of the second.
    node->runAction(KvAction::regular_shake(10, 0.05f, 0.2f, 2));  // 0.55 s a cycle
    h().advanceTo(0.60);
    EXPECT_NEAR(10, node->rotation(), 0.05f) << "the second cycle has started";
    h().advanceTo(1.10);
    EXPECT_FLOAT_EQ(0, node->rotation());
    EXPECT_EQ(0, node->numberOfRunningActions());
}

TEST_F(KvActionTest, BounceGoesOverAndUnderItsRestingScaleAndEndsThereAfter032Seconds) {
    qe::Node* node = onStage();
    node->runAction(KvAction::bounceAction(0.1f, 1));
    // Four equal parts of 0.08 s: up to 1.1, back to 1, down to 0.9 and back. The sample at 0.04
    // is half way up the first part.
    const At checkpoints[] = {{0.04, 1.05f}, {0.08, 1.1f}, {0.16, 1}, {0.24, 0.9f}, {0.32, 1}};
    for (const At& at : checkpoints) {
        h().advanceTo(at.seconds);
        EXPECT_NEAR(at.value, node->scaleX(), 1e-3f) << "at " << at.seconds << " s";
        EXPECT_FLOAT_EQ(node->scaleX(), node->scaleY());
    }
    EXPECT_EQ(0, node->numberOfRunningActions());
}

TEST_F(KvActionTest, WaggleGoesDownThenUpAndIsBackWhereItBeganEveryCycle) {
    qe::Node* node = onStage();
    node->setPosition(100, 200);
    node->runAction(KvAction::waggle_up_down(8, 0.1f));
    // Each step lasts 0.1 s and moves 8 points, so 200 goes to 192, 200, 208 and 200. At 0.5 the
    // second cycle is at its lowest point again.
    const At checkpoints[] = {{0.1, 192}, {0.2, 200}, {0.3, 208}, {0.4, 200}, {0.5, 192}, {0.8, 200}};
    for (const At& at : checkpoints) {
        h().advanceTo(at.seconds);
        EXPECT_NEAR(at.value, node->position().y, 1e-3f) << "at " << at.seconds << " s";
        EXPECT_FLOAT_EQ(100, node->position().x);
    }
}

TEST_F(KvActionTest, VerticalStretchMovesOnlyTheHeightAndRestsAtTheBaseScale) {
    qe::Node* node = onStage();
    node->runAction(KvAction::vertical_stretch(0.2f, 0.1f, 1, 0.5f));  // 1.6 s a cycle
    // The stretch adds 0.2 to the base of 0.5. Peaks come at 0.1 and 0.5, the rest of 1 s runs
    // from 0.6 to 1.6, and 1.7 is the first peak of the next cycle.
    const At heights[] = {{0.1, 0.7f}, {0.2, 0.5f}, {0.5, 0.7f}, {0.6, 0.5f}, {1.5, 0.5f}, {1.7, 0.7f}};
    for (const At& at : heights) {
        h().advanceTo(at.seconds);
        EXPECT_NEAR(at.value, node->scaleY(), 1e-3f) << "at " << at.seconds << " s";
        // The test never scales the node itself, so the action has to bring the width to the base
        // scale too.
        EXPECT_FLOAT_EQ(0.5f, node->scaleX());
    }
}

TEST_F(KvActionTest, CursorStaysHiddenFirstThenBlinksEvery344Seconds) {
    qe::Node* node = onStage();
    node->setOpacity(0);
    node->runAction(KvAction::input_cursor_anim());
    // 4.61 s: half way through the second fade-in.
    const At opacities[] = {{0.70, 0}, {1.62, 255}, {2.26, 255}, {3.16, 0},
                            {3.44, 0}, {4.16, 0},   {4.61, 127}, {5.06, 255}};
    // Samples one cycle apart must agree: full opacity at 1.62 returns at 1.62 + 3.44 = 5.06. The
    // second fade-in runs from 4.16 to 5.06, so its middle is 4.61.
    for (const At& at : opacities) {
        h().advanceTo(at.seconds);
        EXPECT_NEAR(at.value, node->opacity(), 2.0f) << "at " << at.seconds << " s";
    }
}

}  // namespace
