// The "+1" flight and the shakes, timed on both sides of each step.
#include "pagekit/SpellGameEffects.h"

#include <gtest/gtest.h>

#include "actions/MoveBy.h"
#include "scene/Layer.h"
#include "ui/Label.h"
#include "util/SpellPageStyle.h"
#include "widgets/WidgetStage.h"

namespace {

// Runs the point's flight and the two shakes in game time that the tests advance, checking
// position, opacity and the number of calls along the way. The fixture puts a layer at (100, 200)
// for the shakes to move, while the flight makes its own label on the page. Several checks sit
// just before and just after a step ends, so a changed duration shows up here.
class SpellGameEffectsTest : public WidgetStage {
protected:
    void SetUp() override {
        WidgetStage::SetUp();
        node = qe::Layer::create();
        node->setPosition(100, 200);
        page()->addChild(node);
    }
    void expectAt(float x, float y) {
        EXPECT_NEAR(node->position().x, x, 0.01);
        EXPECT_NEAR(node->position().y, y, 0.01);
    }
    qe::Node* node = nullptr;
    int calls = 0;
};

TEST_F(SpellGameEffectsTest, ThePointFadesInFliesAndLandsOnce) {
    qe::Node* landedLabel = nullptr;
    qe::Label* flight =
        SpellGameEffects::flyPoint(page(), {320, 500}, {320, 1000}, {255, 84, 60}, [&](qe::Node* label) {
            landedLabel = label;
            ++calls;
        });
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->string(), "+1");
    EXPECT_EQ(flight->color(), (qe::Color3B{255, 84, 60}));
    EXPECT_EQ(flight->opacity(), 0);
    EXPECT_FLOAT_EQ(flight->fontSize(), 48 * spellLayoutScale());
    h().advance(0.07);
    EXPECT_EQ(flight->opacity(), 255);
    // At 0.83 seconds the label is still short of its target; the landing falls between here and
    // 0.88.
    h().advance(0.76);
    EXPECT_EQ(calls, 0);
    EXPECT_LT(flight->position().y, 1000);
    h().advance(0.05);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(landedLabel, flight);
    EXPECT_EQ(flight->position(), (qe::Vec2{320, 1000}));
    // Landing does not take the label off the page; the callback is handed it and can decide what
    // becomes of it.
    EXPECT_EQ(flight->parent(), page());
}

TEST_F(SpellGameEffectsTest, AShakeAroundSwingsBothWaysAndEndsWhereItBegan) {
    SpellGameEffects::shakeAround(node, 12, [this] { ++calls; });
    h().advance(0.08);
    expectAt(88, 200);
    h().advance(0.08);
    expectAt(112, 200);
    h().advance(0.08);
    expectAt(88, 200);
    h().advance(0.08);
    expectAt(112, 200);
    // Four swings of 0.08 take 0.32 seconds and the way back another 0.08, so at 0.39 the call is
    // still to come and at 0.41 it has been made.
    h().advance(0.07);
    EXPECT_EQ(calls, 0);
    h().advance(0.02);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->position(), (qe::Vec2{100, 200}));
}

TEST_F(SpellGameEffectsTest, AShakeByKeepsAMoveThatRunsBesideIt) {
    SpellGameEffects::shakeBy(node, 10, [this] { ++calls; });
    // The move climbs 100 units a second: 8 after 0.08 and 16 after 0.16. Both actions change the
    // same position, so the shake has to add its offsets to it; setting fixed places would undo
    // the climb.
    node->runAction(qe::MoveBy::create(0.4f, {0, 40}));
    h().advance(0.08);
    expectAt(90, 208);
    h().advance(0.08);
    expectAt(110, 216);
    // At 0.41 seconds both have ended: the swings cancel out in x and the whole 40 remains in y.
    h().advance(0.25);
    EXPECT_EQ(calls, 1);
    expectAt(100, 240);
}

TEST_F(SpellGameEffectsTest, AShakeWithoutACallJustEnds) {
    // A null call is accepted, and the node must still return to its place with no action left
    // running.
    SpellGameEffects::shakeAround(node, 5, nullptr);
    h().advance(1.0);
    EXPECT_EQ(node->position(), (qe::Vec2{100, 200}));
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

}  // namespace
