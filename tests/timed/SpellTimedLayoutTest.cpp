// Where the timed pages put things on a 640 x 1136 view (layout scale 1): the game page's
// header, word line, tile grid and controls, the check button's shake, and the result page.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TimedStage.h"
#include "platform/Application.h"
#include "scene/ColorLayer.h"
#include "timed/SpellTimedScorePage.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "util/SpellPageStyle.h"

namespace {

// Compares nodes of a running page with boxes worked out from W, H and the measured heights of
// labels. A fixture starts the page, layout() bundles it with the values the tables need, and the
// parameterized tests run a row's lambdas on that bundle. Three helpers turn a node into a Box
// according to where its origin lies, so comparisons use centres in world points, with y counted
// upwards from the bottom edge. The shake cases move the harness clock before reading the page.
// The result page is put on stage directly, without a game played first.
constexpr float W = 640;
constexpr float H = 1136;

// A node's centre and size on screen, in world points.
struct Box {
    float x, y, width, height;
};

// Nodes whose anchor is their centre (sprites, labels, buttons).
Box centred(const qe::Node* n) {
    // The anchor point in the node's own points, converted to world space, is the spot where the
    // node stands, whatever offsets its parents add. The size takes the node's own scale and not a
    // parent's.
    const qe::Vec2 c = n->convertToWorldSpace(n->anchorPointInPoints());
    return {c.x, c.y, n->contentSize().width * n->scaleX(), n->contentSize().height * n->scaleY()};
}
// Layers, whose lower-left corner is their position.
Box cornered(const qe::Node* n) {
    // Local {0, 0} is the lower-left corner, so half the content size is added to reach the
    // centre: a bar 6 wide and 0 high at x 0 gives {3, 0, 6, 0}. Scale is left out, so this suits
    // unscaled layers.
    const qe::Vec2 c = n->convertToWorldSpace({0, 0});
    return {c.x + n->contentSize().width / 2, c.y + n->contentSize().height / 2, n->contentSize().width,
            n->contentSize().height};
}
// Letter tiles, drawn centred on their origin.
Box tile(const TimedLetterButton* t) {
    // Adding half the size here, as for a layer, would move the result half a tile up and to the
    // right. The content size is used without a scale.
    const qe::Vec2 c = t->convertToWorldSpace({0, 0});
    return {c.x, c.y, t->contentSize().width, t->contentSize().height};
}

// What the cases of a table read from the page on stage.
struct Layout {
    // Both pointers are borrowed from the fixture, so a Layout is good only while this page is
    // alive.
    SpellTimedPage* page;
    qe::EngineHarness* h;
    // The word label's height (its font's line height).
    float wordHeight;
    // Centre height of tile row 0: below the back button, 8 % of the height and the word
    // line, by half a tile.
    float row0;
    qe::Node* picture(const std::string& path) const { return h->find("picture=" + path); }
};

class TimedLayoutTest : public TimedStage {
protected:
    void SetUp() override {
        TimedStage::SetUp();
        // The word list comes before start(), because the page draws its letters from it during
        // set-up.
        useStandardWords();
        start();
    }
    // Read from the live label instead of written as a number, since it depends on the font's
    // metrics.
    float wordHeight() { return page()->wordLabel->contentSize().height; }
    // The values are matched to Layout's fields by position, so both must keep the same order. One
    // word height in row0 is the word line itself, the other half is free space under it. H - 100
    // - 90.88 - 64 is 881.12, so a word height of 80 would put row 0 at 881.12 - 120 = 761.12.
    Layout layout() { return {page(), &h(), wordHeight(), H - 100 - 0.08f * H - 1.5f * wordHeight() - 64}; }
};

// Both boxes are functions and not values because the table is built when the tests are
// registered, before any page exists, and several expected boxes need the size of a live label.
struct PlaceCase {
    const char* name;
    std::function<Box(const Layout&)> box;
    std::function<Box(const Layout&)> expected;
};

class TimedGamePagePlaces : public TimedLayoutTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(TimedGamePagePlaces, At640Points) {
    // No time passes between the two layout() calls, so both boxes describe the same state of the
    // page. The tolerance of 0.01 point leaves room for float rounding and little else.
    const Box got = GetParam().box(layout());
    const Box want = GetParam().expected(layout());
    EXPECT_NEAR(got.x, want.x, 0.01) << "x";
    EXPECT_NEAR(got.y, want.y, 0.01) << "y";
    EXPECT_NEAR(got.width, want.width, 0.01) << "width";
    EXPECT_NEAR(got.height, want.height, 0.01) << "height";
}

// Tiles are counted row by row, four to a row: tile i is in column i % 4 and row i / 4. Tile 6 is
// in column 2 of row 1, at x = 64 + 2 * 128 + 64 = 384. The index is not range-checked, so i must
// be 0 to 13.
Box tileAt(const Layout& layout, int i) {
    return tile(layout.page->letterButtons[static_cast<std::size_t>(i)]);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, TimedGamePagePlaces,
    ::testing::Values(
        // The back button at its natural size touches the top-left corner.
        PlaceCase{"BackButton",
                  [](const Layout& v) { return centred(v.picture("c/game2/game_btn_back.png")); },
                  [](const Layout&) {
                      return Box{50, H - 50, 100, 100};
                  }},
        PlaceCase{"ScoreLevelWithBack", [](const Layout& v) { return centred(v.page->scoreLabel); },
                  [](const Layout& v) {
                      // The centre height is that of the back button, 1086. The size comes from
                      // the label itself, so this row really tests the position.
                      return Box{W / 2, H - 50, v.page->scoreLabel->contentSize().width,
                                 v.page->scoreLabel->contentSize().height};
                  }},
        PlaceCase{"WordLine", [](const Layout& v) { return centred(v.page->wordLabel); },
                  [](const Layout& v) {
                      // The line's top is at 1136 - 100 - 90.88 = 945.12, and its centre half a
                      // line height lower.
                      return Box{W / 2, H - 100 - 0.08f * H - v.wordHeight / 2,
                                 v.page->wordLabel->contentSize().width, v.wordHeight};
                  }},
        PlaceCase{"LeftBarStartsEmpty", [](const Layout& v) { return cornered(v.page->leftBar); },
                  [](const Layout&) {
                      // The height is the elapsed share of the time, still 0 here, and half of it
                      // gives the centre y of 0.
                      return Box{3, 0, 6, 0};
                  }},
        PlaceCase{"RightBarAtTheRightEdge", [](const Layout& v) { return cornered(v.page->rightBar); },
                  [](const Layout&) {
                      // Three points in from the edge, so the bar covers x 634 to 640.
                      return Box{W - 3, 0, 6, 0};
                  }},
        // Four tiles of a row span 80 % of the width, centred: 64 to 576.
        PlaceCase{"Tile0", [](const Layout& v) { return tileAt(v, 0); },
                  [](const Layout& v) {
                      // 80 % of 640 is 512, a quarter of that is 128 a tile, and the first centre
                      // is 64 + 64 = 128.
                      return Box{128, v.row0, 128, 128};
                  }},
        PlaceCase{"Tile3", [](const Layout& v) { return tileAt(v, 3); },
                  [](const Layout& v) {
                      return Box{512, v.row0, 128, 128};
                  }},
        PlaceCase{"Tile6", [](const Layout& v) { return tileAt(v, 6); },
                  [](const Layout& v) {
                      return Box{384, v.row0 - 128, 128, 128};
                  }},
        PlaceCase{"Tile12", [](const Layout& v) { return tileAt(v, 12); },
                  [](const Layout& v) {
                      // Tile 12 opens the fourth row, three tiles of 128 points below row 0.
                      return Box{128, v.row0 - 384, 128, 128};
                  }},
        PlaceCase{"Tile13", [](const Layout& v) { return tileAt(v, 13); },
                  [](const Layout& v) {
                      return Box{256, v.row0 - 384, 128, 128};
                  }},
        // Delete and check take the last two cells of the fourth row, at the tile scale.
        PlaceCase{"DeleteInColumn2", [](const Layout& v) { return centred(v.page->deleteButton); },
                  [](const Layout& v) {
                      // The fourteen letters fill cells 0 to 13 of the grid, which leaves cell 14
                      // for delete and cell 15 for check.
                      return Box{384, v.row0 - 384, 128, 128};
                  }},
        PlaceCase{"CheckInColumn3", [](const Layout& v) { return centred(v.page->checkButton); },
                  [](const Layout& v) {
                      return Box{512, v.row0 - 384, 128, 128};
                  }},
        PlaceCase{"TimeLabelNearTheBottom", [](const Layout& v) { return centred(v.page->timeLabel); },
                  [](const Layout& v) {
                      const qe::Size s = v.page->timeLabel->contentSize();
                      // A centre one full line height above the bottom leaves half a line free
                      // under the clock.
                      return Box{W / 2, s.height, s.width, s.height};
                  }}),
    [](const auto& p) { return std::string(p.param.name); });

struct TextCase {
    const char* name;
    // A function for the same reason as in PlaceCase: the labels do not exist yet when the table
    // is built.
    std::function<qe::Label*(const Layout&)> label;
    const char* text;
    const char* font;
    float size;
    qe::Color3B color;
};

class TimedGamePageTexts : public TimedLayoutTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TimedGamePageTexts, FontSizeAndColour) {
    const TextCase& c = GetParam();
    qe::Label* label = c.label(layout());
    // The Hint row finds its label by text, so a hint that is not on the page arrives here as
    // null. The fatal check ends the test before the label is read.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), c.text);
    EXPECT_EQ(label->fontName(), c.font);
    EXPECT_FLOAT_EQ(label->fontSize(), c.size);
    EXPECT_EQ(label->color(), c.color);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, TimedGamePageTexts,
    ::testing::Values(TextCase{"Score", [](const Layout& v) { return v.page->scoreLabel; }, "0",
                               "fonts/Nobel-Bold.ttf", 64, kSpellGreyDark},
                      TextCase{"Word",
                               [](const Layout& v) { return v.page->wordLabel; },
                               " ",
                               "fonts/Copperplate.ttf",
                               72,
                               {255, 84, 60}},
                      TextCase{"Prompt", [](const Layout& v) { return v.page->inputTipLabel; }, "INPUT",
                               "fonts/Copperplate.ttf", 48, kSpellGreyLight},
                      TextCase{"Hint",
                               [](const Layout& v) {
                                   // The text is the search key here, so what this row adds is the
                                   // font, the size and the colour.
                                   return v.h->find<qe::Label>("text=spell out as many words as you can");
                               },
                               "spell out as many words as you can", "fonts/Copperplate.ttf", 32,
                               kSpellGreyLight},
                      // The clock: as large and as dark as the score.
                      TextCase{"TimedCountdown", [](const Layout& v) { return v.page->timeLabel; }, " ",
                               "fonts/Nobel-Bold.ttf", 64, kSpellGreyDark}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TimedLayoutTest, ThePromptSitsJustAboveTheUnderline) {
    qe::Label* prompt = page()->inputTipLabel;
    const float underlineY = H - 100 - 0.08f * H - wordHeight();
    // With its centre two thirds of its height above the line, the prompt's lower edge is a sixth
    // of its height above it: for a height of 48, the centre is 32 and the edge 8 points up.
    EXPECT_NEAR(centred(prompt).y, underlineY + 2 * prompt->contentSize().height / 3, 0.01);
    EXPECT_TRUE(h().log().contains("btn scale:1.08"));
    // About 1.0847, which the log line shows as 1.08.
    EXPECT_FLOAT_EQ(page()->tileScale, 128.0f / 118.0f);
}

// The check button swings to +6 and -6 degrees three times, 0.06 s a swing, returns
// upright, rests 5 s and starts again.
struct ShakeCase {
    // Seconds advanced after SetUp has started the page.
    double at;
    float rotation;
};

class TimedCheckShake : public TimedLayoutTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(TimedCheckShake, RotationAtTime) {
    h().advance(GetParam().at);
    // A swing from +6 to -6 covers 12 degrees in 0.06 s, or 200 degrees a second, so 0.05 degrees
    // allows an error of just 0.25 ms.
    EXPECT_NEAR(page()->checkButton->rotation(), GetParam().rotation, 0.05);
}

// Six swings end at 0.36 s on -6 and the return to upright at 0.42 s. At 0.09 s the button is
// halfway from +6 to -6, hence 0. After the rest the next round starts at 5.42 s, where the last
// two rows repeat the first two.
INSTANTIATE_TEST_SUITE_P(Times, TimedCheckShake,
                         ::testing::Values(ShakeCase{0.06, 6}, ShakeCase{0.12, -6}, ShakeCase{0.09, 0},
                                           ShakeCase{0.36, -6}, ShakeCase{0.42, 0}, ShakeCase{3.0, 0},
                                           ShakeCase{5.42 + 0.06, 6}, ShakeCase{5.42 + 0.12, -6}),
                         [](const auto& p) {
                             // Test names must be unique and may not hold a decimal point, so the
                             // time is given in whole milliseconds: 3.0 becomes Ms3000.
                             return "Ms" + std::to_string(static_cast<int>(p.param.at * 1000));
                         });

TEST_F(TimedLayoutTest, ChineseTextsOfThePromptAndTheHint) {
    // A page built while the device language is Chinese.
    qe::Application::setLanguageOverride(qe::Language::Chinese);
    SpellTimedPage* chinese = SpellTimedPage::create(SPELL_GAME_TIMED);
    // Set back before the first assertion that can leave the test, so a failure does not leave
    // later tests in Chinese. The texts read below were chosen while the page was built.
    qe::Application::setLanguageOverride(qe::Language::English);
    ASSERT_NE(chinese, nullptr);
    EXPECT_EQ(chinese->inputTipLabel->string(), "拼出单词");
    bool hint = false;
    // This page is not put on stage, so its direct children are walked instead of asking the
    // harness. The dynamic_cast comes first, so the static_cast is reached for labels alone.
    for (qe::Node* child : chinese->children())
        hint = hint || (dynamic_cast<qe::Label*>(child) &&
                        static_cast<qe::Label*>(child)->string() == "拼出尽可能多的单词");
    EXPECT_TRUE(hint);
}

// ---- Result page ----------------------------------------------------------------------

class TimedResultLayoutTest : public TimedStage {
protected:
    void SetUp() override {
        TimedStage::SetUp();
        useStandardWords();
        // The score handed over is 0, which the test below looks up as the text "0".
        h().runScene(SpellTimedScorePage::scene(SPELL_GAME_TIMED, 0, SPELL_BTN_ORANGE2));
    }
};

TEST_F(TimedResultLayoutTest, TitleCardScoreAndAButtonRowThatTouches) {
    // The spacing step, 1.2 % of the height or 13.632 points. The expected heights below run down
    // the page from the top, each built on the one before.
    const float u = 0.012f * H;
    auto* title = h().find<qe::Label>("text=GAME OVER");
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->fontSize(), 90);
    // The expected colour goes through spellTextOnPage, while the game page's word label is
    // compared with {255, 84, 60} itself.
    EXPECT_EQ(title->color(), spellTextOnPage({255, 84, 60}));
    const float gh = title->contentSize().height;
    EXPECT_NEAR(centred(title).y, H - 12 * u - gh / 2, 0.01);

    qe::Node* card = h().find("picture=c/score/score_bg_orange2_en.png");
    ASSERT_NE(card, nullptr);
    // Twelve steps, the title, three more steps and 160 points to the card's centre: 1136 - 15 *
    // 13.632 - 160 = 771.52, less the title's height.
    const float cardY = H - 12 * u - gh - 2 * u - u - 160;
    EXPECT_NEAR(centred(card).x, W / 2, 0.01);
    EXPECT_NEAR(centred(card).y, cardY, 0.01);

    auto* score = h().find<qe::Label>("text=0");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->fontName(), "fonts/Piximisa.ttf");
    EXPECT_FLOAT_EQ(score->fontSize(), 180);
    EXPECT_EQ(score->color(), (qe::Color3B{232, 228, 216}));
    // The digits' ink is centred in the card's panel, 20 points below the card's centre; the
    // number font's digits ride 18 points above the middle of their 180-point line.
    EXPECT_NEAR(centred(score).y, cardY - 38, 2);

    // 160 points reach the card's lower edge, two steps are free space, and 70 more lead to the
    // buttons' centres.
    const float rowY = cardY - 160 - u - u - 70;
    // Centres 150 apart and buttons 150 wide leave no gap: the row runs from 95 - 75 = 20 to 545 +
    // 75 = 620, centred in the view.
    const std::vector<std::pair<const char*, float>> row{{"c/score/score_main_orange2.png", 95},
                                                         {"c/score/score_replay_orange2.png", 245},
                                                         {"c/score/score_lb_orange2.png", 395},
                                                         {"c/score/score_share_orange2.png", 545}};
    for (const auto& [path, x] : row) {
        qe::Node* button = h().find(std::string("picture=") + path);
        ASSERT_NE(button, nullptr) << path;
        EXPECT_NEAR(centred(button).x, x, 0.01) << path;
        EXPECT_NEAR(centred(button).y, rowY, 0.01) << path;
        EXPECT_NEAR(centred(button).width, 150, 0.01) << path;
    }
}

}  // namespace
