// The time-up sequence of the game pages: the cover, the tip, and the call after the wait,
// which dies with the page.
#include "pagekit/SpellTimeUp.h"

#include <gtest/gtest.h>

#include "core/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "ui/Label.h"
#include "widgets/SpellPauseLayer.h"
#include "widgets/WidgetStage.h"

namespace {

// Runs SpellTimeUp on a plain layer that stands for the game page and counts how often its
// callback comes. One test lets the wait run out; the other two take the page away after 1.0 s of
// a 1.8 s wait and go on to 3.0 s, when the callback would long have come.
class SpellTimeUpTest : public WidgetStage {
protected:
    void SetUp() override {
        WidgetStage::SetUp();
        game = qe::Layer::create();
        page()->addChild(game);
    }
    qe::Layer* game = nullptr;
    int calls = 0;
};

TEST_F(SpellTimeUpTest, TheCoverAndTheTipShowAndTheCallComesAfterTheWait) {
    SpellPauseLayer* cover = SpellTimeUp::show(game, "Page", {320, 568}, 1.8f, 3.6f, [this] { ++calls; });
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->parent(), game);
    h().step(0);
    qe::Node* tip = h().find("text=TIME UP!");
    ASSERT_NE(tip, nullptr);
    // Brackets the wait of 3.6 s: no call at 3.55 s, one at 3.65 s.
    h().advance(3.55);
    EXPECT_EQ(calls, 0);
    h().advance(0.1);
    EXPECT_EQ(calls, 1);
    // The wait must not repeat; 5 s more would hold another round of it.
    h().advance(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(SpellTimeUpTest, ThePageLeavingBeforeTheWaitEndsDropsTheCall) {
    SpellTimeUp::show(game, "Page", {320, 568}, 1.8f, 1.8f, [this] { ++calls; });
    h().advance(1.0);
    game->removeFromParent();
    h().advance(2.0);
    EXPECT_EQ(calls, 0);
}

TEST_F(SpellTimeUpTest, ThePageReplacedBeforeTheWaitEndsDropsTheCall) {
    SpellTimeUp::show(game, "Page", {320, 568}, 1.8f, 1.8f, [this] { ++calls; });
    h().advance(1.0);
    // Here the layer stays in its own scene, and it is that scene which leaves.
    qe::Director::shared().replaceScene(qe::Scene::create());
    h().advance(2.0);
    EXPECT_EQ(calls, 0);
}

}  // namespace
