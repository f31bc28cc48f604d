// The progress page's chart, built and drawn offscreen: where the points go, the round top
// of the axis, the best game marked, and the pixels that show it.
#include "widgets/SpellScoreChart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "WidgetStage.h"
#include "ui/Label.h"

namespace {

TEST(SpellScoreChart, AxisTopIsTheRoundValueAtOrAboveTheBest) {
    const std::pair<int, int> cases[] = {{0, 5},   {1, 5},   {5, 5},    {6, 10},     {10, 10},    {11, 20},
                                         {21, 50}, {50, 50}, {51, 100}, {999, 1000}, {1001, 2000}};
    for (const auto& [best, top] : cases)
        EXPECT_EQ(SpellScoreChart::roundTop(best), top) << "best " << best;
}

class SpellScoreChartTest : public WidgetStage {
protected:
    SpellScoreChart* chart(std::vector<int> scores) {
        SpellScoreChart* node = SpellScoreChart::create(qe::Size(500, 240), std::move(scores), 1.0f, false);
        node->setPosition(70, 400);
        page()->addChild(node);
        h().step();
        return node;
    }
    static bool near(qe::Color4B pixel, qe::Color3B color) {
        return std::abs(pixel.r - color.r) < 8 && std::abs(pixel.g - color.g) < 8 &&
               std::abs(pixel.b - color.b) < 8;
    }
    std::vector<std::string> texts(const SpellScoreChart* node) {
        std::vector<std::string> out;
        for (qe::Node* child : node->children())
            out.push_back(qe::EngineHarness::textOf(child));
        return out;
    }
};

TEST_F(SpellScoreChartTest, PointsRunFromTheOldestGameToTheLatestAtTheirScores) {
    const std::vector<int> scores = {3, 12, 7, 12, 0};
    SpellScoreChart* node = chart(scores);
    EXPECT_EQ(node->axisTop(), 20);
    EXPECT_EQ(node->bestIndex(), 3) << "the latest of two equal bests";
    const qe::Vec2 origin = node->pointAt(4);  // a score of 0 lies on the horizontal axis
    for (std::size_t i = 0; i < scores.size(); ++i) {
        SCOPED_TRACE(i);
        const qe::Vec2 p = node->pointAt(i);
        if (i > 0) {
            EXPECT_GT(p.x, node->pointAt(i - 1).x);
        }
        EXPECT_NEAR(p.y - origin.y,
                    (240 - SpellScoreChart::kBottomRoom - SpellScoreChart::kTopRoom) * scores[i] / 20.0f,
                    0.01f);
        // The drawn frame shows each point: the best in the accent colour, the rest in ink.
        const qe::Color4B pixel = h().pixelAt(node->convertToWorldSpace(p));
        EXPECT_TRUE(near(pixel, static_cast<int>(i) == node->bestIndex() ? SpellScoreChart::kAccent
                                                                         : SpellScoreChart::kInk))
            << int(pixel.r) << "," << int(pixel.g) << "," << int(pixel.b);
    }
    // The line joins the points: half-way between two of them it is drawn too.
    const qe::Vec2 half = (node->pointAt(0) + node->pointAt(1)) * 0.5f;
    EXPECT_TRUE(near(h().pixelAt(node->convertToWorldSpace(half)), SpellScoreChart::kInk));
    // Above the line, between the points, is the page.
    EXPECT_FALSE(near(h().pixelAt(node->convertToWorldSpace(half + qe::Vec2(0, 30))), SpellScoreChart::kInk));
    // The axis values and the best score in text.
    EXPECT_EQ(texts(node), (std::vector<std::string>{"0", "20", "12"}));
}

TEST_F(SpellScoreChartTest, NoGameShowsTheAxesAndANote) {
    SpellScoreChart* node = chart({});
    EXPECT_EQ(node->bestIndex(), -1);
    EXPECT_EQ(node->axisTop(), 5);
    EXPECT_EQ(texts(node), (std::vector<std::string>{"0", "5", "NO GAMES YET"}));
    const qe::Vec2 corner(SpellScoreChart::kLeftRoom - 1, SpellScoreChart::kBottomRoom - 1);
    EXPECT_TRUE(near(h().pixelAt(node->convertToWorldSpace(corner)), SpellScoreChart::kInk))
        << "the axes' corner";
}

TEST_F(SpellScoreChartTest, OneGameSitsInTheMiddleAsTheBest) {
    SpellScoreChart* node = chart({8});
    EXPECT_EQ(node->bestIndex(), 0);
    const float plotWidth = 500 - SpellScoreChart::kLeftRoom - SpellScoreChart::kBestPointSize;
    EXPECT_NEAR(node->pointAt(0).x, SpellScoreChart::kLeftRoom + plotWidth / 2, 0.01f);
    EXPECT_TRUE(near(h().pixelAt(node->convertToWorldSpace(node->pointAt(0))), SpellScoreChart::kAccent));
}

}  // namespace
