/*
 * Checks two widgets placed on the fixture's stage: a row of page dots and a busy spinner with a
 * caption. The dot tests build a row, select a page and read the whole row back as a string with
 * one character per dot, so a missing or doubled selection shows at once. The spinner tests move
 * the stage clock by hand and compare the angle reached with the time that has passed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "WidgetStage.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "widgets/KvPageIndicator.h"
#include "widgets/KvProgressIndicator.h"

namespace {

constexpr const char* kSelected = "b/level_page/page_dot_selected.png";

using IndicatorTest = WidgetStage;

// Tells a selected dot only by comparing its picture with kSelected, so the row must have been
// created with that same picture.
std::string shownDots(const KvPageIndicator& indicator) {
    std::string out;
    for (qe::Sprite* dot : indicator.dots)
        out += dot->picturePath() == kSelected ? 'o' : '.';
    return out;
}

TEST_F(IndicatorTest, DotsSitSideBySideAndTheFirstIsSelected) {
    KvPageIndicator* dots = KvPageIndicator::create(4, kSelected);
    ASSERT_NE(nullptr, dots);
    page()->addChild(dots);
    ASSERT_EQ(4u, dots->dots.size());
    const qe::Size dot = dots->dots[0]->contentSize();
    // With a width of 0 the expected positions would all be 0, and the layout checks below would
    // prove nothing.
    ASSERT_GT(dot.width, 0) << "the grey dot did not load";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(qe::Vec2(i * dot.width, 0), dots->dots[i]->position());
    EXPECT_EQ(qe::Size(dot.width * 4, dot.height), dots->contentSize());
    EXPECT_EQ("o...", shownDots(*dots));
    dots->setPageSelected(2);
    EXPECT_EQ("..o.", shownDots(*dots));
}

TEST_F(IndicatorTest, IndexOutsideTheDotsChangesNothing) {
    KvPageIndicator* dots = KvPageIndicator::create(3, kSelected);
    dots->setPageSelected(1);
    // Page 1 is selected first, so a fallback to the first dot would show as "o..". The index 3 is
    // the first one past a row of three.
    for (int index : {-1, 3, 100}) {
        dots->setPageSelected(index);
        EXPECT_EQ(".o.", shownDots(*dots)) << index;
    }
    // An empty row is still a valid object, and even index 0 is outside it.
    KvPageIndicator* none = KvPageIndicator::create(0, kSelected);
    ASSERT_NE(nullptr, none);
    none->setPageSelected(0);
    EXPECT_EQ(qe::Size(0, 0), none->contentSize());
}

TEST_F(IndicatorTest, SelectedPictureNameMustFitItsBuffer) {
    // 63 characters are accepted and 64 refused, as one place is needed for the terminating null.
    const std::string longest(63, 'x');
    KvPageIndicator* fits = KvPageIndicator::create(1, longest.c_str());
    ASSERT_NE(nullptr, fits);
    EXPECT_EQ(longest, fits->selectedImage);
    EXPECT_EQ(nullptr, KvPageIndicator::create(1, (longest + "y").c_str()));
    EXPECT_TRUE(h().log().contains("too long"));
    EXPECT_EQ(nullptr, KvPageIndicator::create(1, nullptr));
}

TEST_F(IndicatorTest, DotsScaleWithTheWindowWidth) {
    qe::Director::shared().setWinSize({960, 1136});
    KvPageIndicator* dots = KvPageIndicator::create(2, kSelected);
    const qe::Sprite* first = dots->dots[0];
    // The scale follows the width: 960 gives 1.5, so 640 corresponds to 1. contentSize() stays
    // unscaled, which is why the spacing is multiplied by 1.5.
    EXPECT_FLOAT_EQ(1.5f, first->scaleX());
    EXPECT_FLOAT_EQ(first->contentSize().width * 1.5f, dots->dots[1]->position().x);
}

// fmod keeps the sign of its first operand, so 3600 is added to bring moderate negative angles
// above zero: -90 becomes 3510 and then 270.
float turned(const qe::Node* node) {
    return std::fmod(node->rotation() + 3600, 360);
}

TEST_F(IndicatorTest, BusyIndicatorSpinsFromCreationUnderItsCaption) {
    KvProgressIndicator* busy = KvProgressIndicator::create();
    page()->addChild(busy);
    EXPECT_EQ("加载中", busy->caption->string());
    EXPECT_EQ((qe::Color3B{131, 131, 131}), busy->caption->color());
    const float spinnerHeight = busy->spinner->contentSize().height;
    ASSERT_GT(spinnerHeight, 0) << "the spinner picture did not load";
    EXPECT_FLOAT_EQ(-spinnerHeight - busy->caption->contentSize().height / 2, busy->caption->position().y);
    // 0.34 s is a quarter of the 1.36 s turn, hence 90 degrees; the further 1.02 s completes the
    // circle.
    h().advance(0.34);
    EXPECT_NEAR(90, turned(busy->spinner), 0.1f);
    h().advance(1.02);
    // The shift by 180 and back measures the distance from upright in both directions: 359.95
    // becomes -0.05, where the plain angle would miss the tolerance.
    EXPECT_NEAR(0, std::fmod(turned(busy->spinner) + 180, 360) - 180, 0.1f) << "one turn takes 1.36 s";
}

TEST_F(IndicatorTest, StopHidesBothAndStartBringsOneTurnBack) {
    KvProgressIndicator* busy = KvProgressIndicator::create();
    page()->addChild(busy);
    h().advance(0.34);
    busy->stopAnimating();
    EXPECT_FALSE(busy->spinner->isVisible());
    EXPECT_FALSE(busy->caption->isVisible());
    const float stoppedAt = busy->spinner->rotation();
    h().advance(1.0);
    EXPECT_FLOAT_EQ(stoppedAt, busy->spinner->rotation());

    busy->startAnimating();
    // A second rotation stacked on the first would turn 180 degrees in the next 0.34 s instead of
    // 90.
    busy->startAnimating();
    EXPECT_TRUE(busy->spinner->isVisible());
    EXPECT_TRUE(busy->caption->isVisible());
    h().advance(0.34);
    EXPECT_NEAR(90, busy->spinner->rotation() - stoppedAt, 0.1f) << "two starts still turn at one speed";
    busy->setText("ok");
    EXPECT_EQ("ok", busy->caption->string());
}

}  // namespace
