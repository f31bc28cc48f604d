/*
 * Checks where tips and toasts are attached, how their backgrounds are sized, and when they fade
 * and remove themselves. Each test shows a message, finds the new node among the direct children
 * of its parent, and moves the harness clock on to look at it again. Removal is checked through
 * the parent's children, not through the old pointer, which must not be used once the message has
 * left.
 */
#include <gtest/gtest.h>

#include <string>

#include "WidgetStage.h"
#include "devtools/NodeInspector.h"
#include "scene/Layer.h"
#include "ui/Label.h"
#include "ui/NineSlice.h"
#include "widgets/KvTipLabel.h"
#include "widgets/SpellTipLabel.h"

namespace {

// Looks at direct children only and returns null if none is of the kind. A second match fails the
// test but does not stop it, and the last match is returned.
template <class T>
T* onlyChildOfKind(qe::Node* parent) {
    T* found = nullptr;
    for (qe::Node* child : parent->children()) {
        if (auto* t = dynamic_cast<T*>(child)) {
            EXPECT_EQ(nullptr, found) << "more than one";
            found = t;
        }
    }
    return found;
}

using TipLabelTest = WidgetStage;

TEST_F(TipLabelTest, TipWithoutLayerJoinsTheRunningPageAndLeavesAfterFadesPlusHold) {
    // A layer lying on the page, to show that the tip joins the page itself and not the layer on
    // top of it.
    qe::Layer* gamePage = qe::Layer::create();
    page()->addChild(gamePage);
    SpellTipLabel::showText("TIME UP!", {320, 700}, nullptr, 1.8f);
    SpellTipLabel* tip = onlyChildOfKind<SpellTipLabel>(page());
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ(nullptr, onlyChildOfKind<SpellTipLabel>(gamePage));
    EXPECT_EQ(qe::Vec2(320, 700), tip->position());
    EXPECT_EQ("TIME UP!", tip->label->string());

    struct At {
        double seconds;
        int opacity;
    };
    // With a hold of 1.8 s between two fades of 0.6 s, the tip is half faded in at 0.3, full from
    // 0.6 to 2.4, half faded out at 2.7 and gone at 3.0.
    const At fades[] = {{0.3, 127}, {0.6, 255}, {2.4, 255}, {2.7, 127}};
    for (const At& at : fades) {
        h().advanceTo(at.seconds);
        EXPECT_NEAR(at.opacity, tip->opacity(), 2) << "at " << at.seconds << " s";
        EXPECT_EQ(tip->opacity(), tip->label->displayedOpacity()) << "the text fades with the tip";
    }
    h().advanceTo(2.99);
    EXPECT_EQ(tip, onlyChildOfKind<SpellTipLabel>(page()));
    h().advanceTo(3.0);
    EXPECT_EQ(nullptr, onlyChildOfKind<SpellTipLabel>(page()));
}

// The layer is moved off the page's origin, and a position is passed that must be ignored. The
// whole run takes 0.6 + 0.5 + 0.6 = 1.7 s.
TEST_F(TipLabelTest, TipGivenALayerSitsAtItsOriginWhateverThePosition) {
    qe::Layer* layer = qe::Layer::create();
    layer->setPosition(100, 50);
    page()->addChild(layer);
    SpellTipLabel::showText("hello", {320, 700}, layer, 0.5f);
    SpellTipLabel* tip = onlyChildOfKind<SpellTipLabel>(layer);
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ(qe::Vec2(0, 0), tip->position());
    h().advance(1.7);
    EXPECT_EQ(nullptr, onlyChildOfKind<SpellTipLabel>(layer));
}

TEST_F(TipLabelTest, BackgroundFramesTheTextBy118PercentWhateverItsLength) {
    for (const char* text : {"A", "TIME UP!", "A MUCH LONGER MESSAGE THAN USUAL"}) {
        SpellTipLabel::showText(text, {320, 500}, nullptr, 1);
        SpellTipLabel* tip = onlyChildOfKind<SpellTipLabel>(page());
        ASSERT_NE(nullptr, tip);
        const qe::Size textSize = tip->label->contentSize();
        ASSERT_GT(textSize.width, 0);
        EXPECT_FLOAT_EQ(textSize.width * 1.18f, tip->background->contentSize().width) << text;
        EXPECT_FLOAT_EQ(textSize.height * 1.18f, tip->background->contentSize().height) << text;
        EXPECT_FLOAT_EQ(48, tip->label->fontSize()) << "a 640-point view has layout scale 1";
        // No time passes in this loop, so the tip would still be on the page and the next round
        // would find two.
        tip->removeFromParent();
    }
}

TEST_F(TipLabelTest, ToastWithoutLayerShowsLowInTheWindowOnItsPanelAndIsGoneAfter27Seconds) {
    KvTipLabel::showText("saved", nullptr);
    KvTipLabel* toast = onlyChildOfKind<KvTipLabel>(page());
    ASSERT_NE(nullptr, toast);
    EXPECT_EQ(qe::Vec2(320, 1136 * KvTipLabel::kWindowHeightShare), toast->position());
    EXPECT_EQ("saved", toast->string());
    EXPECT_EQ(KvTipLabel::kColor, toast->color());
    EXPECT_FLOAT_EQ(36, toast->fontSize());
    // The panel lies behind the text with a margin all round and fades with it.
    qe::NineSlice* panel = onlyChildOfKind<qe::NineSlice>(toast);
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(KvTipLabel::kPanelPicture, panel->picturePath());
    EXPECT_LT(panel->zOrder(), 0);
    // The margin counts twice, once for each side.
    EXPECT_FLOAT_EQ(toast->contentSize().width + 2 * KvTipLabel::kPanelMargin, panel->contentSize().width);
    EXPECT_FLOAT_EQ(toast->contentSize().height + 2 * KvTipLabel::kPanelMargin, panel->contentSize().height);
    h().advanceTo(0.3);
    EXPECT_EQ(toast->displayedOpacity(), qe::NodeInspector::displayedOpacity(*panel));
    h().advanceTo(1.0);
    EXPECT_EQ(255, toast->opacity());
    h().advanceTo(2.69);
    EXPECT_EQ(toast, onlyChildOfKind<KvTipLabel>(page()));
    h().advanceTo(2.7);
    EXPECT_EQ(nullptr, onlyChildOfKind<KvTipLabel>(page()));
}

TEST_F(TipLabelTest, AToastWiderThanTheWindowWrapsWithinIt) {
    KvTipLabel::showText("This build has no store link to rate it, and this toast says more than that",
                         nullptr);
    KvTipLabel* toast = onlyChildOfKind<KvTipLabel>(page());
    ASSERT_NE(nullptr, toast);
    // The panel is measured because it reaches beyond the text by its margin, so it would be the
    // first to leave the window.
    const qe::Rect box = qe::NodeInspector::worldBounds(*onlyChildOfKind<qe::NineSlice>(toast));
    EXPECT_GE(box.origin.x, 0);
    EXPECT_LE(box.origin.x + box.size.width, 640);
    EXPECT_GT(toast->contentSize().height, 2 * KvTipLabel::kFontSize) << "two lines or more";
}

TEST_F(TipLabelTest, ToastsRunOnTheirOwnTimelines) {
    qe::Layer* layer = qe::Layer::create();
    page()->addChild(layer);
    KvTipLabel::showText("first", layer);
    h().advance(1.0);
    KvTipLabel::showText("second", layer);
    // Each toast's panel is a child of the toast, so the layer's own children count the toasts
    // alone.
    EXPECT_EQ(2u, layer->children().size());
    EXPECT_EQ(qe::Vec2(0, 0), static_cast<qe::Node*>(layer->children()[0])->position());
    // The first toast, shown at 0, ends at 2.7; the second, shown at 1.0, has its full 2.7 s and
    // ends at 3.7. Once the first has left, the second moves up to index 0.
    h().advanceTo(2.7);
    ASSERT_EQ(1u, layer->children().size());
    EXPECT_EQ("second", static_cast<qe::Label*>(layer->children()[0])->string());
    h().advanceTo(3.7);
    EXPECT_TRUE(layer->children().empty());
}

}  // namespace
