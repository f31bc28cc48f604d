// The result pages' score card: the digits sit in the card's panel, clear of its heading.
#include "pagekit/SpellResultParts.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/Director.h"
#include "scene/Scene.h"
#include "testing/NamedCase.h"
#include "testing/StageTest.h"
#include "ui/Sprite.h"
#include "util/SpellPageStyle.h"

namespace {

struct CardCase : qe::NamedCase {
    qe::Language language;
    float width;
    int score;
};

class ScoreCardTest : public qe::StageTest, public ::testing::WithParamInterface<CardCase> {
protected:
    qe::EngineHarness::Options harnessOptions() const override {
        return {.viewSize = {GetParam().width, GetParam().width * 1136 / 640},
                .language = GetParam().language};
    }
    // Whether any pixel of the row at `y` between `left` and `right` has the letter colour
    // (antialiased edges aside) of the heading and the digits.
    bool inked(float y, float left, float right) {
        const qe::Color3B letter = spellBtnTheme(SPELL_BTN_ORANGE2).letterColor;
        for (float x = left; x <= right; x += 1) {
            const qe::Color4B p = h().pixelAt({x, y});
            if (std::abs(p.r - letter.r) < 24 && std::abs(p.g - letter.g) < 24 &&
                std::abs(p.b - letter.b) < 24)
                return true;
        }
        return false;
    }
};

TEST_P(ScoreCardTest, DigitsLeaveTheResultGapBelowTheHeading) {
    const qe::Size view = qe::Director::shared().visibleSize();
    float y = view.height - 40;
    qe::Sprite* card = spellAddScoreCard(page(), SPELL_BTN_ORANGE2, GetParam().score, view.width / 2, y);
    ASSERT_NE(card, nullptr);
    h().step();
    const qe::Rect box = card->boundingBox();
    // Inside the card's body: its transparent margin shows the page, which has the letters'
    // colour.
    const float left = box.minX() + 0.1f * box.size.width;
    const float right = box.maxX() - 0.1f * box.size.width;
    const float bottom = box.minY() + 0.1f * box.size.height;
    const float top = box.maxY() - 0.1f * box.size.height;

    // From the body's bottom up: the digits are the first inked rows, the heading the next.
    float row = bottom;
    while (row < top && !inked(row, left, right))
        row += 1;
    const float digitsBottom = row;
    while (row < top && inked(row, left, right))
        row += 1;
    const float digitsTop = row;
    while (row < top && !inked(row, left, right))
        row += 1;
    const float headingBottom = row;
    ASSERT_LT(headingBottom, top) << "no heading above the digits";

    const float s = spellLayoutScale();
    EXPECT_GT(digitsTop - digitsBottom, 100 * s) << "the digits are 180 points tall at s = 1";
    EXPECT_GE(headingBottom - digitsTop, 18 * s) << "the digits touch the heading";
    EXPECT_GE(digitsBottom - box.minY(), 18 * s) << "the digits sink to the card's edge";
}

INSTANTIATE_TEST_SUITE_P(Cards, ScoreCardTest,
                         ::testing::Values(CardCase{{"EnglishZero"}, qe::Language::English, 640, 0},
                                           CardCase{{"EnglishFourDigits"}, qe::Language::English, 640, 1234},
                                           CardCase{{"ChineseZero"}, qe::Language::Chinese, 640, 0},
                                           CardCase{{"EnglishWide"}, qe::Language::English, 1080, 57},
                                           CardCase{{"ChineseNarrow"}, qe::Language::Chinese, 360, 8}),
                         qe::CaseName());

}  // namespace
