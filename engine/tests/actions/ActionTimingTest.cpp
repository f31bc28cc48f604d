// Every action kind: its state at chosen moments and the moment it ends, checked on both
// sides of each threshold, with one frame and with many small frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actions/CallBack.h"
#include "actions/Delay.h"
#include "actions/EaseElasticInOut.h"
#include "actions/EaseElasticOut.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/FadeTo.h"
#include "actions/JumpTo.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/Repeat.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/RotateTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "support/EngineFixture.h"
#include "testing/NamedCase.h"

namespace qe {
namespace {

// The node values a table row can check, so that one test body serves every kind of action.
enum class Prop { X, Y, ScaleX, ScaleY, Rotation, Opacity };

float read(const Node* n, Prop p) {
    switch (p) {
        case Prop::X:
            return n->position().x;
        case Prop::Y:
            return n->position().y;
        case Prop::ScaleX:
            return n->scaleX();
        case Prop::ScaleY:
            return n->scaleY();
        case Prop::Rotation:
            return n->rotation();
        case Prop::Opacity:
            return n->opacity();
    }
    // Reached by no named value; it gives the function a result on every path.
    return 0;
}

// One expected value, with its time in seconds counted from the start of the action.
struct Check {
    float time;
    Prop prop;
    float expected;
};

// One row of the table. It holds functions that make the action and prepare the node, because each
// check needs a fresh pair: an action belongs to one node at a time and cannot be wound back.
struct ActionCase : NamedCase {
    std::function<Action*()> make;
    std::function<void(Node*)> setup;
    float duration;  // negative: never ends
    std::vector<Check> checks;
};

// Leaves the node as created. The rows that use it count on position 0, scale 1 and rotation 0.
void noSetup(Node*) {}

// Built on the first call and kept, so the reference stays valid. Listing the cases creates no
// action; that happens when a test calls make().
const std::vector<ActionCase>& cases() {
    static const std::vector<ActionCase> table = {
        {"MoveBy",
         [] {
             // From (5, 5), half of (10, 20) leads to (10, 15) and the whole to (15, 25). The
             // check at 3 s shows that the move does not run on past its end.
             return MoveBy::create(1, {10, 20});
         },
         [](Node* n) { n->setPosition(5, 5); },
         1,
         {{0.5f, Prop::X, 10}, {0.5f, Prop::Y, 15}, {1, Prop::X, 15}, {3, Prop::Y, 25}}},
        {"MoveTo",
         [] {
             // The target is absolute: a quarter of the 2 s gives x 25, half gives y -20.
             return MoveTo::create(2, {100, -40});
         },
         [](Node* n) { n->setPosition(0, 0); },
         2,
         {{0.5f, Prop::X, 25}, {1, Prop::Y, -20}, {2.5f, Prop::X, 100}, {2.5f, Prop::Y, -40}}},
        {"ScaleToUniform",
         [] { return ScaleTo::create(0.5f, 2); },
         noSetup,
         0.5f,
         {{0.25f, Prop::ScaleX, 1.5f}, {0.25f, Prop::ScaleY, 1.5f}, {0.7f, Prop::ScaleX, 2}}},
        {"ScaleToPerAxis",
         [] { return ScaleTo::create(1, 1, 3); },
         noSetup,
         1,
         {{0.5f, Prop::ScaleX, 1}, {0.5f, Prop::ScaleY, 2}, {1.2f, Prop::ScaleY, 3}}},
        // The short way from 350 to 10 is 20 degrees clockwise, not 340 back.
        {"RotateToShortWayUp",
         [] { return RotateTo::create(1, 10); },
         [](Node* n) { n->setRotation(350); },
         1,
         {{0.5f, Prop::Rotation, 360}, {1.5f, Prop::Rotation, 370}}},
        {"RotateToShortWayDown",
         [] { return RotateTo::create(1, 270); },
         noSetup,
         1,
         {{0.5f, Prop::Rotation, -45}, {1, Prop::Rotation, -90}}},
        {"RotateToSmallSwing",
         [] { return RotateTo::create(0.06f, -6); },
         [](Node* n) { n->setRotation(6); },
         0.06f,
         {{0.03f, Prop::Rotation, 0}, {0.1f, Prop::Rotation, -6}}},
        {"RotateByManyTurns",
         [] { return RotateBy::create(1, 720); },
         noSetup,
         1,
         {{0.5f, Prop::Rotation, 360}, {1, Prop::Rotation, 720}}},
        // Fade-in starts from transparent whatever the opacity was.
        {"FadeIn",
         [] { return FadeIn::create(1); },
         [](Node* n) { n->setOpacity(200); },
         1,
         {{0.001f, Prop::Opacity, 0}, {0.5f, Prop::Opacity, 128}, {1.5f, Prop::Opacity, 255}}},
        {"FadeOut",
         [] { return FadeOut::create(1); },
         [](Node* n) { n->setOpacity(20); },
         1,
         {{0.001f, Prop::Opacity, 255}, {0.5f, Prop::Opacity, 128}, {1, Prop::Opacity, 0}}},
        {"FadeToFromCurrent",
         [] { return FadeTo::create(1, 55); },
         [](Node* n) { n->setOpacity(255); },
         1,
         {{0.5f, Prop::Opacity, 155}, {2, Prop::Opacity, 55}}},
        {"Delay",
         [] { return Delay::create(0.72f); },
         [](Node* n) { n->setPosition(3, 4); },
         0.72f,
         {{0.5f, Prop::X, 3}, {1, Prop::Y, 4}}},
        // Two hops of 50 points: at the top of the first hop a quarter of the way along.
        {"JumpTo",
         [] {
             // x runs evenly while y returns to 0 between the hops, at 0.5 s, and again at the
             // end.
             return JumpTo::create(1, {100, 0}, 50, 2);
         },
         noSetup,
         1,
         {{0.25f, Prop::X, 25},
          {0.25f, Prop::Y, 50},
          {0.5f, Prop::Y, 0},
          {0.75f, Prop::Y, 50},
          {1, Prop::X, 100},
          {1, Prop::Y, 0}}},
        {"SequenceHandsOnLeftoverTime",
         [] {
             // With a single frame of 0.75 s the first move uses 0.5 s and passes 0.25 s on, which
             // is half of the second move, so y is 5. Dropping the leftover would leave y at 0.
             return Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {0, 10}));
         },
         noSetup,
         1,
         {{0.25f, Prop::X, 5}, {0.75f, Prop::X, 10}, {0.75f, Prop::Y, 5}, {1, Prop::Y, 10}}},
        {"SpawnEndsWithItsLongestPart",
         [] {
             // The fade ends at 0.5 s and holds at 0 while the move goes on to 1 s. Half way
             // through the fade the exact opacity is 127.5, which the row lists as 128.
             return Spawn::create(MoveBy::create(1, {10, 0}), FadeTo::create(0.5f, 0));
         },
         [](Node* n) { n->setOpacity(255); },
         1,
         {{0.25f, Prop::Opacity, 128}, {0.5f, Prop::X, 5}, {0.75f, Prop::Opacity, 0}, {1, Prop::X, 10}}},
        {"NestedSequencesAndSpawnsHandOnTime",
         [] {
             // At 0.15 s the inner delay has used 0.1 s, so y is half of its 10 while x is at 7.5.
             // At 0.3 s the last move is half way on from 10, which gives 15.
             return Sequence::create(
                 Spawn::create(MoveBy::create(0.2f, {10, 0}),
                               Sequence::create(Delay::create(0.1f), MoveBy::create(0.1f, {0, 10}))),
                 MoveBy::create(0.2f, {10, 0}));
         },
         noSetup,
         0.4f,
         {{0.15f, Prop::X, 7.5f},
          {0.15f, Prop::Y, 5},
          {0.3f, Prop::X, 15},
          {0.3f, Prop::Y, 10},
          {1, Prop::X, 20}}},
        {"Repeat",
         [] {
             // Each run starts where the last one ended: at 0.625 s two runs have made 20 and half
             // of the third adds 5.
             return Repeat::create(MoveBy::create(0.25f, {10, 0}), 3);
         },
         noSetup,
         0.75f,
         {{0.125f, Prop::X, 5}, {0.5f, Prop::X, 20}, {0.625f, Prop::X, 25}, {2, Prop::X, 30}}},
        {"RepeatOfSequenceEndsEachRunWhereItBegan",
         [] {
             // Down and up again make one run, so the second run starts from 0 and reaches -4
             // again, not -8.
             return Repeat::create(
                 Sequence::create(MoveBy::create(0.1f, {0, -4}), MoveBy::create(0.1f, {0, 4})), 2);
         },
         noSetup,
         0.4f,
         {{0.1f, Prop::Y, -4}, {0.2f, Prop::Y, 0}, {0.3f, Prop::Y, -4}, {0.5f, Prop::Y, 0}}},
        {"RepeatForever",
         [] { return RepeatForever::create(RotateBy::create(0.5f, 90)); },
         noSetup,
         -1,
         {{0.25f, Prop::Rotation, 45}, {10.25f, Prop::Rotation, 1845}}},
        // Seven swings of 0.06 s and a 5-s rest, without end: the timed page's check button.
        {"RepeatForeverOfSwingsAndRest",
         [] {
             std::vector<Action*> steps;
             // The node starts at 0, so the first swing is only half as wide as the following ones
             // and stands at 3 after 0.03 s. The sixth ends at 0.36 s on -6, and the seventh
             // brings the node back to 0 at 0.42 s.
             for (float angle : {6.0f, -6.0f, 6.0f, -6.0f, 6.0f, -6.0f, 0.0f}) {
                 steps.push_back(RotateTo::create(0.06f, angle));
             }
             // With the rest one round lasts 5.42 s. The check at 5.45 s is thus 0.03 s into the
             // second round and reads 3 again, as does 10.87 s in the third. Time lost at a
             // round's end would show up here.
             steps.push_back(Delay::create(5));
             return RepeatForever::create(Sequence::create(steps));
         },
         noSetup,
         -1,
         {{0.03f, Prop::Rotation, 3},
          {0.36f, Prop::Rotation, -6},
          {0.42f, Prop::Rotation, 0},
          {5.4f, Prop::Rotation, 0},
          {5.45f, Prop::Rotation, 3},
          {10.84f, Prop::Rotation, 0},
          {10.87f, Prop::Rotation, 3}}},
        // Elastic ease-out overshoots its end early on and still ends exactly there.
        {"EaseElasticOut",
         [] {
             // Only the end is checked here; the overshoot on the way is measured on the curve
             // itself in the ease tests below.
             return EaseElasticOut::create(MoveTo::create(1, {100, 0}), 0.3f);
         },
         noSetup,
         1,
         {{1, Prop::X, 100}}},
        // Elastic ease-in-out is symmetric: half way at half time.
        {"EaseElasticInOut",
         [] {
             // The curve swings on both sides of the middle, but at half time it passes exactly
             // through 50.
             return EaseElasticInOut::create(MoveTo::create(1, {100, 0}), 0.3f);
         },
         noSetup,
         1,
         {{0.5f, Prop::X, 50}, {1, Prop::X, 100}}},
    };
    return table;
}

// Runs the table's actions on real nodes. The page is made once per test and shared by the nodes
// that the test starts one after another.
class ActionTimingTest : public testing::EngineFixture, public ::testing::WithParamInterface<ActionCase> {
protected:
    // A node on stage running the case's action.
    Node* startCase(const ActionCase& c) {
        if (!page_)
            page_ = startPage();
        Node* node = Node::create();
        // Must come before runAction(), as actions such as FadeTo or RotateTo work from the state
        // they find on the node.
        c.setup(node);
        page_->addChild(node);
        node->runAction(c.make());
        return node;
    }
    // Advances by `seconds` in frames of at most `frame` seconds.
    void advance(float seconds, float frame) {
        // The last frame is cut to fit: 0.03 s in frames of 1/64 s is one of 0.015625 and one of
        // 0.014375. The small bound keeps a rounding remainder from adding one more tiny frame.
        while (seconds > 1e-6f) {
            const float dt = std::min(seconds, frame);
            h().step(dt);
            seconds -= dt;
        }
    }
    Scene* page_ = nullptr;
};

TEST_P(ActionTimingTest, StateAtEachMomentWithOneFrameAndWithSmallFrames) {
    const ActionCase& c = GetParam();
    // A frame of 1000 s covers any check in a single step, which tests the handing on of leftover
    // time; 1/64 s tests the ordinary run of frames.
    for (const float frame : {1000.0f, 1.0f / 64}) {
        for (const Check& check : c.checks) {
            // A new node and action for each check, so its time counts from 0. The tolerance of
            // 0.51 takes in values rounded to whole numbers and the drift of summed floats.
            Node* node = startCase(c);
            advance(check.time, frame);
            EXPECT_NEAR(read(node, check.prop), check.expected, 0.51f)
                << c.name << " at " << check.time << " s in frames of " << frame << " s";
            node->removeFromParent();
        }
    }
}

TEST_P(ActionTimingTest, EndsExactlyAtItsDuration) {
    const ActionCase& c = GetParam();
    // An action without end has no threshold to test, so it is merely shown to be still running
    // around 5 s.
    const float d = c.duration < 0 ? 5 : c.duration;
    Node* node = startCase(c);
    // Stops 0.01 s short, and the next advance lands 0.01 s past the end. The exact moment is left
    // out, as summed float times may fall on either side of it.
    advance(d - 0.01f, 1.0f / 64);
    EXPECT_EQ(node->numberOfRunningActions(), 1) << c.name << " ended early";
    advance(0.02f, 1.0f / 64);
    EXPECT_EQ(node->numberOfRunningActions(), c.duration < 0 ? 1 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(AllKinds, ActionTimingTest, ::testing::ValuesIn(cases()), CaseName());

using EaseTest = testing::EngineFixture;

TEST_F(EaseTest, ElasticOutOvershootsAndSettles) {
    float peak = 0;
    // Looks for the highest point in steps of 0.01. The summed t may not hit 1 exactly, so both
    // ends of the curve are checked on their own below.
    for (float t = 0; t <= 1; t += 0.01f)
        peak = std::max(peak, EaseElasticOut::ease(t, 0.3f));
    EXPECT_GT(peak, 1.1f);
    EXPECT_FLOAT_EQ(EaseElasticOut::ease(0, 0.3f), 0);
    EXPECT_FLOAT_EQ(EaseElasticOut::ease(1, 0.3f), 1);
    EXPECT_NEAR(EaseElasticOut::ease(0.9f, 0.3f), 1, 0.01f);
}

TEST_F(EaseTest, ElasticInOutSwingsBelowStartAndAboveEnd) {
    // They begin at the curve's start and end values, so they change only when it really leaves
    // that range.
    float low = 0, high = 1;
    for (float t = 0; t <= 1; t += 0.01f) {
        low = std::min(low, EaseElasticInOut::ease(t, 0.3f));
        high = std::max(high, EaseElasticInOut::ease(t, 0.3f));
    }
    EXPECT_LT(low, -0.05f);
    EXPECT_GT(high, 1.05f);
    // Symmetric about the middle.
    EXPECT_NEAR(EaseElasticInOut::ease(0.3f, 0.3f), 1 - EaseElasticInOut::ease(0.7f, 0.3f), 1e-5f);
}

// The period is the time of one full swing: the curve crosses its end value every half
// period from a quarter period on, and swings to alternate sides in between.
TEST_F(EaseTest, ElasticSwingsFollowTheirPeriod) {
    for (const float period : {0.3f, 0.4f, 0.45f, 0.6f}) {
        SCOPED_TRACE(period);
        // Starting from 0 makes the first comparison demand a swing above the end value; from then
        // on the sign has to change each time.
        float side = 0;
        // For a period of 0.3 the crossings fall at 0.075, 0.225, 0.375 and so on.
        for (float t = period / 4; t < 1; t += period / 2) {
            EXPECT_NEAR(EaseElasticOut::ease(t, period), 1, 1e-4f) << "t " << t;
            // A quarter period after a crossing the swing is at its widest. The limit of 0.999
            // keeps the argument below 1, where the curve has ended, and the condition below skips
            // a swing that would lie past the end.
            const float between = EaseElasticOut::ease(std::min(t + period / 4, 0.999f), period) - 1;
            if (t + period / 4 < 1) {
                EXPECT_NE(between > 0, side > 0) << "t " << t;
                side = between;
            }
        }
        // In-out: the second half is the out curve on half the time, around the end value;
        // the first half mirrors it around the start.
        for (float u = period / 4; u < 1; u += period / 2) {
            // For u = 0.075 this is the time 0.5375, where the curve crosses 1. Its mirror image,
            // 0.4625, is where it crosses 0.
            EXPECT_NEAR(EaseElasticInOut::ease((1 + u) / 2, period), 1, 1e-4f) << "u " << u;
            EXPECT_NEAR(EaseElasticInOut::ease((1 - u) / 2, period), 0, 1e-4f) << "u " << u;
        }
    }
}

TEST_F(EaseTest, OvershootingFadeStaysWithinOpacityRange) {
    Scene* page = startPage();
    Node* node = Node::create();
    page->addChild(node);
    // The curve goes above 1.1, which would ask for an opacity over 280, so the value has to be
    // held at 255.
    node->runAction(EaseElasticOut::create(FadeIn::create(1)));
    // 64 frames of 1/64 s add up to exactly 1 s, the length of the fade.
    for (int i = 0; i < 64; ++i) {
        h().step(1.0f / 64);
        // An opacity that wrapped past 255 would read as nearly transparent.
        if (i > 8) {
            // The first nine frames are left out, as the opacity is still climbing from 0 there.
            EXPECT_GT(node->opacity(), 200) << "frame " << i;
        }
    }
    // However far it swung, the fade ends on full opacity.
    EXPECT_EQ(node->opacity(), 255);
}

using WrapperActionTest = testing::EngineFixture;

// A wrapper made around no action is refused, with a line that names the wrapper's kind.
TEST_F(WrapperActionTest, NoInnerActionIsRefusedWithALogLine) {
    // Each row pairs the name expected in the log with a call that passes no inner action.
    const struct {
        const char* kind;
        std::function<Action*()> make;
    } rows[] = {
        {"EaseElasticOut", [] { return EaseElasticOut::create(nullptr); }},
        {"EaseElasticInOut", [] { return EaseElasticInOut::create(nullptr, 0.5f); }},
        {"Repeat", [] { return Repeat::create(nullptr, 2); }},
        {"RepeatForever", [] { return RepeatForever::create(nullptr); }},
    };
    for (const auto& row : rows) {
        // Cleared for each row, so that a line from an earlier wrapper cannot satisfy this check.
        log_->clear();
        EXPECT_EQ(row.make(), nullptr) << row.kind;
        // The colon belongs to the match: it keeps "Repeat" from being satisfied by a line about
        // RepeatForever.
        EXPECT_TRUE(log_->contains(std::string(row.kind) + ": no action to")) << row.kind;
    }
}

}  // namespace
}  // namespace qe
