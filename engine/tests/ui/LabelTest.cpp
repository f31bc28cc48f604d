#include "ui/Label.h"

#include <cmath>
#include <set>

#include "base/Utf8.h"
#include "render/Font.h"
#include "render/FontCache.h"
#include "render/OffscreenRenderer.h"
#include "scene/ColorLayer.h"
#include "scene/Scene.h"
#include "testing/EngineHarness.h"
#include "tests/render/RenderFixture.h"

using qe::Color4B;
using qe::Label;
using qe::Rect;
using qe::Size;
using qe::TextHAlign;
using qe::TextLayout;
using qe::TextVAlign;
using qe::Vec2;

namespace {

// ink() treats this colour as empty paper, so a test that measures ink should lay a layer of it
// beneath its labels.
const Color4B kBackground{232, 228, 216, 255};
constexpr const char* kFont = "fonts/Copperplate.ttf";

class LabelTest : public qe::testing::RenderFixture {
protected:
    // Skipping here keeps the test body from running at all, since the expectations depend on real
    // glyphs from both fonts.
    void SetUp() override {
        RenderFixture::SetUp();
        if (!haveFonts())
            GTEST_SKIP() << "fonts-dejavu-core and fonts-wqy-microhei are not installed";
    }

    // A page of the background colour holding `label`, drawn once.
    void show(qe::EngineHarness& h, Label* label) {
        auto* scene = qe::Scene::create();
        scene->addChild(qe::ColorLayer::create(kBackground));
        // Added after the colour layer so that the text is drawn on top of it.
        scene->addChild(label);
        h.runScene(scene);
    }

    // The world-space box of every pixel within `area` that is neither the background nor
    // white (the paper of the boxes drawn behind labels).
    static Rect ink(const qe::OffscreenRenderer& r, const Rect& area) {
        // The box starts inside out, so the first ink pixel sets all four sides. If there is none,
        // x1 stays below x0 and the result is an empty Rect.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        // One pixel expressed in points. Sampling starts half a step in, at pixel centres: with
        // two pixels a point the step is 0.5 and the first sample lies 0.25 from the edge.
        const float step = 1 / r.pixelsPerPoint();
        for (float y = area.minY() + step / 2; y < area.maxY(); y += step) {
            for (float x = area.minX() + step / 2; x < area.maxX(); x += step) {
                const Color4B c = r.pixelAt({x, y});
                // Sums the differences of the three colour channels. The background and white are
                // 23 + 27 + 39 = 89 apart, so a blend of the two is always within 60 of one of
                // them and cannot pass for ink.
                auto off = [&](Color4B p) {
                    return std::abs(c.r - p.r) + std::abs(c.g - p.g) + std::abs(c.b - p.b);
                };
                if (c.a == 0 || off(kBackground) < 60 || off(Color4B{255, 255, 255, 255}) < 60)
                    continue;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
        // The sides are pixel centres, so the box is one pixel narrower and lower than the area
        // the ink really covers.
        return x1 < x0 ? Rect() : Rect(x0, y0, x1 - x0, y1 - y0);
    }
};

}  // namespace

TEST_F(LabelTest, EnglishAndChineseWrapInsideTheirBox) {
    qe::EngineHarness h({.viewSize = {640, 720}, .assetRoot = root_.string()});
    // A box height of 0 means as tall as the text needs. cjk marks the texts whose characters have
    // to come from the fallback font.
    struct Case {
        std::string text;
        Size box;
        bool cjk;
    };
    const Case cases[] = {
        {"spell the word before the time runs out and score a point", {200, 0}, false},
        {"spell the word before the time runs out", {160, 200}, false},
        {"用字母拼出一个单词，答对得一分，时间到了游戏结束。", {150, 0}, true},
        {"apple 苹果；n. 苹果树", {90, 0}, true},
    };
    for (const Case& c : cases) {
        Label* label = Label::create(c.text, kFont, 24, c.box, TextHAlign::Left, TextVAlign::Top);
        EXPECT_GT(label->lineCount(), 1) << c.text;
        EXPECT_EQ(label->usesFallbackFont(), c.cjk) << c.text;
        for (const auto& line : label->layout().lines())
            EXPECT_LE(line.width, c.box.width) << line.text();
        // A given height is kept as it is; with 0 the content takes the text's height. The width
        // is the box's in both cases, even when the lines are shorter.
        const float height = c.box.height > 0 ? c.box.height : label->textSize().height;
        EXPECT_EQ(label->contentSize(), Size(c.box.width, height)) << c.text;
        EXPECT_FLOAT_EQ(label->textSize().height, label->lineCount() * label->layout().lineHeight());
        if (c.cjk) {
            // Between characters: the lines hold the text with nothing dropped or added.
            std::string joined;
            for (const auto& line : label->layout().lines())
                joined += line.text();
            // Spaces are removed from both sides before comparing, because a space where a line
            // breaks need not belong to either line.
            std::string expected = c.text;
            std::erase(expected, ' ');
            std::erase(joined, ' ');
            EXPECT_EQ(joined, expected);
        }
    }
    // Drawn, each stays inside its box's width.
    auto* scene = qe::Scene::create();
    scene->addChild(qe::ColorLayer::create(kBackground));
    float top = 700;
    std::vector<Rect> boxes;
    for (const Case& c : cases) {
        Label* label = Label::create(c.text, kFont, 24, c.box, TextHAlign::Left, TextVAlign::Top);
        // Anchored at its top-left corner, so the label hangs down from `top` and boxes of
        // different heights can be stacked.
        label->setAnchorPoint({0, 1});
        label->setPosition(40, top);
        label->setColor({60, 60, 60});
        const Size size = label->contentSize();
        auto* frame = qe::ColorLayer::create(Color4B{255, 255, 255, 255}, size.width, size.height);
        // The frame is placed by its lower-left corner, hence the subtraction. It is added before
        // the label so that the white lies behind the text.
        frame->setPosition(40, top - size.height);
        scene->addChild(frame);
        scene->addChild(label);
        boxes.push_back(Rect(40, top - size.height, size.width, size.height));
        // The gap of 20 keeps the boxes apart, so that scanning one box's rows does not pick up
        // ink from its neighbour.
        top -= size.height + 20;
    }
    h.runScene(scene);
    savePng(h.renderer(), "wrapped.png");
    for (const Rect& box : boxes) {
        // As wide as the whole stage, not just the box, so that text running out at either side is
        // found.
        const Rect around(0, box.minY(), 640, box.size.height);
        const Rect drawn = ink(h.renderer(), around);
        EXPECT_GE(drawn.minX(), box.minX());
        EXPECT_LE(drawn.maxX(), box.maxX());
    }

    // Chinese lines are full: the next character would not have fitted.
    Label* chinese = Label::create(cases[2].text, kFont, 24, cases[2].box);
    const qe::Font* cjk = qe::FontCache::shared().fallback(24);
    ASSERT_NE(cjk, nullptr);
    const auto& lines = chinese->layout().lines();
    // The last line is left out: it ends where the text ends and may be short.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        // The next line's first character is the one that should not have fitted. Its second
        // decides whether a mark forced the break earlier; when there is none, 'a' takes its place
        // and the width is checked as usual.
        const auto next = qe::utf8::decode(lines[i + 1].text());
        std::string withNext = lines[i].text();
        qe::utf8::append(withNext, next.front().value);
        // A closing mark may be pulled back with its character; then the line is shorter.
        if (!qe::utf8::isNoBreakBefore(next.size() > 1 ? next[1].value : U'a')) {
            // 150 is the width of this case's box, and the font was fetched at the label's own
            // size of 24.
            EXPECT_GT(cjk->measure(withNext), 150) << lines[i].text();
        }
    }
}

TEST_F(LabelTest, ContentSizeIsTheTextAndABlankIsOneLineHigh) {
    qe::EngineHarness h({.viewSize = {640, 640}, .assetRoot = root_.string()});
    const qe::Font* font = qe::FontCache::shared().get(kFont, 32);
    ASSERT_NE(font, nullptr);
    // A lone space draws nothing but still has an advance and a full line height, so it takes up
    // room in a layout.
    Label* blank = Label::create(" ", kFont, 32);
    EXPECT_FLOAT_EQ(blank->contentSize().height, static_cast<float>(font->lineHeight()));
    EXPECT_GT(blank->contentSize().width, 0);

    Label* word = Label::create("quorble", kFont, 32);
    EXPECT_FLOAT_EQ(word->contentSize().width, static_cast<float>(font->measure("quorble")));
    EXPECT_FLOAT_EQ(word->contentSize().height, static_cast<float>(font->lineHeight()));
    EXPECT_EQ(word->lineCount(), 1);
    // The newline starts a second line. Both lines are the same word, so the width does not change
    // and only the height doubles.
    word->setString("quorble\nquorble");
    EXPECT_FLOAT_EQ(word->contentSize().height, 2.0f * font->lineHeight());
    word->setFontSize(64);
    // Twice the size is only roughly twice the width, since advances are rounded to the pixel grid
    // at each size; 4 leaves room for that over seven letters.
    EXPECT_NEAR(word->contentSize().width, 2 * font->measure("quorble"), 4);
    EXPECT_EQ(word->anchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(LabelTest, RendersOncePerChangeNotPerFrame) {
    qe::EngineHarness h({.viewSize = {320, 320}, .assetRoot = root_.string()});
    Label* label = Label::create("0", kFont, 40);
    label->setPosition(160, 160);
    show(h, label);
    // Half a second of frames without a change must add nothing to the single render made when the
    // scene was first shown.
    h.advance(0.5);
    EXPECT_EQ(label->renderCount(), 1);

    label->setColor({152, 152, 152});
    label->setOpacity(100);
    h.advance(0.1);
    EXPECT_EQ(label->renderCount(), 1);  // tints need no new texture

    // Two calls before the next frame, the second with the same text, cost one render between
    // them: the count goes from 1 to 2.
    label->setString("12");
    label->setString("12");
    h.advance(0.1);
    EXPECT_EQ(label->renderCount(), 2);
    label->setFontSize(41);
    h.advance(0.1);
    EXPECT_EQ(label->renderCount(), 3);
    // A new box may break the lines differently, so it counts as a change just as a new text or
    // font size does.
    label->setDimensions({200, 0});
    h.advance(0.1);
    EXPECT_EQ(label->renderCount(), 4);
}

TEST_F(LabelTest, TextIsSetAtTheOutputsPixelSize) {
    // Filled by the pass at scale 1 and read by the pass at 2, so 1.0 has to come first in the
    // list.
    float oneX = 0;
    for (float scale : {1.0f, 2.0f}) {
        qe::EngineHarness h({.viewSize = {320, 320}, .assetRoot = root_.string(), .pixelsPerPoint = scale});
        Label* label = Label::create("Hg", kFont, 40);
        label->setPosition(160, 160);
        label->setColor({0, 0, 0});
        show(h, label);
        // The glyphs were rasterised at 40 x scale pixels, not scaled up afterwards.
        const qe::Font* font = qe::FontCache::shared().get(kFont, static_cast<int>(40 * scale));
        ASSERT_NE(font, nullptr);
        // The layout's line height is in pixels: at scale 2 it matches the font opened at 80,
        // while contentSize() stays in points.
        EXPECT_EQ(label->layout().lineHeight(), font->lineHeight()) << scale;
        if (scale == 1) {
            oneX = label->contentSize().width;
        } else {
            EXPECT_NEAR(label->contentSize().width, oneX, 2);  // the same size in points
        }
        // A window of 120 x 80 points centred on the label at (160, 160).
        const Rect box = ink(h.renderer(), Rect(100, 120, 120, 80));
        EXPECT_GT(box.size.width, 30) << scale;
    }
}

// A scaled window sets text at other pixel sizes, whose hinted advances do not scale
// evenly; a box must still break its lines where it does at one pixel a point.
TEST_F(LabelTest, ABoxBreaksItsLinesAlikeAtEveryPixelSize) {
    const std::string texts[] = {
        "Labels wrap inside their box: the quick brown fox jumps over the lazy dog, and keeps going.",
        "中文在字与字之间换行：敏捷的棕色狐狸跳过了那只懒狗，然后继续向前跑。",
    };
    for (const std::string& text : texts) {
        std::vector<std::string> atOne;
        // 1.0 comes first because its lines are the reference for the others. At 0.53 the text is
        // 13.78 pixels high and the box 275.6 wide; neither is whole, so rounding could easily
        // move a break.
        for (float scale : {1.0f, 0.53f, 0.85f, 1.37f, 2.0f}) {
            SCOPED_TRACE(testing::Message() << text << " at " << scale);
            qe::EngineHarness h(
                {.viewSize = {640, 400}, .assetRoot = root_.string(), .pixelsPerPoint = scale});
            Label* label = Label::create(text, kFont, 26, {520, 0});
            label->setPosition(320, 200);
            show(h, label);
            std::vector<std::string> lines;
            for (const qe::TextLine& line : label->layout().lines())
                lines.push_back(line.text());
            // With a single line there would be no break to compare, and the check would pass
            // without proving anything.
            EXPECT_GT(lines.size(), 1u);
            if (scale == 1) {
                atOne = lines;
            } else {
                EXPECT_EQ(lines, atOne);
            }
        }
    }
}

TEST_F(LabelTest, DrawsInItsColourAlignedInItsBox) {
    // A 300 x 200 box with its lower-left corner at (50, 100): the ink's centre must lie
    // in the part of the box the alignment names.
    struct Case {
        TextHAlign h;
        TextVAlign v;
        float minX, maxX, minY, maxY;
    };
    // The box spans 50..350 across and 100..300 up, so its centre is (200, 200). The centred case
    // allows 8 points to either side across and 12 up or down, as the ink of capitals need not sit
    // in the middle of its line.
    const Case cases[] = {
        {TextHAlign::Left, TextVAlign::Top, 50, 120, 250, 300},
        {TextHAlign::Right, TextVAlign::Bottom, 280, 350, 100, 150},
        {TextHAlign::Center, TextVAlign::Center, 192, 208, 188, 212},
    };
    for (const Case& c : cases) {
        qe::EngineHarness h({.viewSize = {400, 400}, .assetRoot = root_.string()});
        Label* label = Label::create("WW", kFont, 40, Size(300, 200), c.h, c.v);
        label->setAnchorPoint({0, 0});
        label->setPosition(50, 100);
        label->setColor({255, 0, 0});
        show(h, label);
        const Rect box = ink(h.renderer(), Rect(50, 100, 300, 200));
        // Stops here when nothing was drawn, because the midpoints of an empty box say nothing
        // about alignment.
        ASSERT_GT(box.size.width, 0);
        EXPECT_GE(box.midX(), c.minX);
        EXPECT_LE(box.midX(), c.maxX);
        EXPECT_GE(box.midY(), c.minY);
        EXPECT_LE(box.midY(), c.maxY);
        // The strokes' solid middles are the label's colour.
        bool solid = false;
        for (float y = box.minY(); y <= box.maxY() && !solid; y += 1) {
            for (float x = box.minX(); x <= box.maxX() && !solid; x += 1) {
                solid =
                    qe::testing::near(h.renderer().pixelAt({x + 0.5f, y + 0.5f}), Color4B{255, 0, 0, 255}, 8);
            }
        }
        EXPECT_TRUE(solid);
    }
}

TEST_F(LabelTest, CjkGlyphsComeFromTheFallbackAndAMissingFontFallsBackOnce) {
    qe::EngineHarness h({.viewSize = {320, 320}, .assetRoot = root_.string()});
    Label* chinese = Label::create("中文", kFont, 48);
    chinese->setPosition(160, 240);
    chinese->setColor({0, 0, 0});
    // Two labels ask for the same font that does not exist. Both must still show text, but the
    // failure may be logged only once.
    Label* missing = Label::create("abc", "fonts/Missing.ttf", 48);
    Label* again = Label::create("def", "fonts/Missing.ttf", 48);
    missing->setPosition(160, 100);
    again->setPosition(160, 40);
    missing->setColor({0, 0, 0});
    again->setColor({0, 0, 0});
    auto* scene = qe::Scene::create();
    scene->addChild(qe::ColorLayer::create(kBackground));
    for (Label* l : {chinese, missing, again})
        scene->addChild(l);
    h.runScene(scene);
    savePng(h.renderer(), "cjk.png");

    EXPECT_TRUE(chinese->usesFallbackFont());
    EXPECT_GT(ink(h.renderer(), Rect(100, 200, 120, 80)).size.width, 60);  // two real glyphs, not empty
    EXPECT_TRUE(missing->usesFallbackFont());
    EXPECT_GT(missing->contentSize().width, 0);
    // The window starts at y = 70, above the label at y = 40, so the ink found belongs to the one
    // at y = 100.
    EXPECT_GT(ink(h.renderer(), Rect(100, 70, 120, 60)).size.width, 20);
    int lines = 0;
    // Counts the captured log lines that name the missing font; the comparison adds 1 for each
    // line that does.
    for (const auto& line : h.log().lines())
        lines += line.find("fonts/Missing.ttf") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// A face of the CJK fallback holds some 200 KB a size: a label opens the fallback only for
// characters its face lacks, and the faces of its own text and size only (not first those
// of an empty default label).
TEST_F(LabelTest, ALabelOpensOnlyTheFacesItsTextNeeds) {
    qe::EngineHarness h({.viewSize = {320, 320}, .assetRoot = root_.string()});
    const struct {
        const char* text;
        const char* font;
        std::size_t faces;
        bool fallback;
    } cases[] = {
        {"abc 123", kFont, 1, false},           // the face covers it
        {"abc 中文", kFont, 2, true},           // the face and the fallback
        {"abc", "fonts/Missing.ttf", 1, true},  // the fallback stands in
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        qe::FontCache::shared().clear();
        qe::RefPtr<Label> label(Label::create(c.text, c.font, 48));
        EXPECT_EQ(qe::FontCache::shared().keptCount(), c.faces);
        EXPECT_EQ(label->usesFallbackFont(), c.fallback);
        EXPECT_GT(label->contentSize().width, 0);
    }
}

TEST_F(LabelTest, ASubclassBuildsOnTheEmptyDefaultLabel) {
    qe::EngineHarness h({.viewSize = {320, 320}, .assetRoot = root_.string()});
    // The base init() runs first, so the colour and size set after it are applied to a label that
    // is already set up and are not overwritten by its defaults.
    struct Toast : Label {
        bool init() override {
            if (!Label::init()) {
                return false;
            }
            setColor({255, 255, 0});
            setFontSize(36);
            return true;
        }
    };
    auto* toast = qe::make<Toast>();
    EXPECT_EQ(toast->fontName(), Label::kDefaultFontName);
    EXPECT_EQ(toast->string(), "");
    EXPECT_EQ(toast->contentSize().width, 0);
    toast->setString("well done");
    // Opened at 36, the size chosen in init(): the width matches only if text set later still uses
    // what the subclass configured.
    const qe::Font* font = qe::FontCache::shared().get(Label::kDefaultFontName, 36);
    ASSERT_NE(font, nullptr);
    EXPECT_FLOAT_EQ(toast->contentSize().width, static_cast<float>(font->measure("well done")));
    EXPECT_EQ(toast->color(), qe::Color3B(255, 255, 0));
}

TEST_F(LabelTest, ALabelOutlivesAClearedFontCache) {
    qe::EngineHarness h({.viewSize = {320, 320}, .assetRoot = root_.string()});
    // Latin and Chinese together, so that both the named font and the fallback are in use when the
    // cache is cleared.
    Label* label = Label::create("still here 还在", kFont, 40);
    label->setPosition(160, 160);
    label->setColor({0, 0, 0});
    show(h, label);
    label->setString("changed 变了");  // laid out with the fonts about to close
    qe::FontCache::shared().clear();
    // The new text is drawn in this frame, after the cache has let go of its fonts. The label must
    // get through it without finding them there.
    h.step();
    EXPECT_GT(ink(h.renderer(), Rect(0, 100, 320, 120)).size.width, 100);
}

// Fitting tries many sizes; only the size it chooses keeps faces open, so labels of many
// lengths over a long session do not pile up a face for every size once tried.
TEST_F(LabelTest, FittingTextToABoxKeepsFacesOfTheChosenSizeOnly) {
    const std::string meaning =
        "v. 认为某事物（与另一事物）相等或相仿；相当于；等于；把一事物和另一事物等同看待；换算；使平衡";
    qe::EngineHarness h({.viewSize = {640, 640}, .assetRoot = root_.string()});
    auto* scene = qe::Scene::create();
    h.runScene(scene);
    Label* label = Label::create("n. 苹果", kFont, 60, {400, 120});  // fits at its font size
    scene->addChild(label);
    h.step();
    const std::size_t before = qe::FontCache::shared().keptCount();
    label->setString(meaning);
    h.step();
    const int fitted = static_cast<int>(label->fittedFontSize());
    ASSERT_LT(fitted, 59);  // the search tried sizes between the two
    // The size chosen, in the label's face and in the fallback.
    EXPECT_LE(qe::FontCache::shared().keptCount(), before + 2);
}

// A meaning label over a long session (a new meaning per question, each fitted at its own
// size, in a scaled window that sets each in points and in pixels) keeps no face per size:
// the faces open stay at the cache's bound, and a meaning shown again looks the same.
TEST_F(LabelTest, FittingManyLengthsKeepsTheOpenFacesBounded) {
    qe::EngineHarness h({.viewSize = {640, 640}, .assetRoot = root_.string(), .pixelsPerPoint = 0.85f});
    Label* label = Label::create("n. 苹果", kFont, 90, {400, 120});
    label->setMinimumFontSize(6);
    label->setPosition(320, 320);
    label->setColor({0, 0, 0});
    show(h, label);
    const std::string first = "v. 认为某事物相等或相仿；相当于；等于";
    label->setString(first);
    h.step();
    const float firstSize = label->fittedFontSize();
    const Rect firstInk = ink(h.renderer(), Rect(100, 240, 440, 160));
    std::string meaning = "n. 苹果";
    std::set<float> sizes;
    for (int i = 0; i < 120; ++i) {
        meaning += i % 2 ? "；果" : "树";
        label->setString(meaning);
        h.step();
        sizes.insert(label->fittedFontSize());
        // The bound, and the four faces the label is set in.
        ASSERT_LE(qe::FontCache::shared().keptCount(), qe::FontCache::kKeptFaces + 4);
    }
    // Four faces a size (the label's face and the fallback, in points and in pixels).
    ASSERT_GT(4 * sizes.size(), qe::FontCache::kKeptFaces) << "too few sizes to reach the bound";
    label->setString(first);
    h.step();
    EXPECT_EQ(label->fittedFontSize(), firstSize);
    const Rect again = ink(h.renderer(), Rect(100, 240, 440, 160));
    EXPECT_EQ(again.origin.x, firstInk.origin.x);
    EXPECT_EQ(again.origin.y, firstInk.origin.y);
    EXPECT_EQ(again.size.width, firstInk.size.width);
    EXPECT_EQ(again.size.height, firstInk.size.height);
}

// A fixed box keeps every line inside it: first by setting the text smaller, down to the
// minimum size, and only then by cutting it with an ellipsis.
TEST_F(LabelTest, AFixedBoxSetsLongTextSmallerAndCutsItOnlyBelowTheFloor) {
    // The three outcomes in the order they are tried: the asked size, a smaller size with the
    // whole text, and the smallest size with the end cut off.
    enum class Fit { Whole, Smaller, Cut };
    struct Case {
        std::string text;
        float size;
        Size box;
        float minimum;  // 0: the default share of the size
        Fit fit;
    };
    const std::string longChinese =
        "v. 认为某事物（与另一事物）相等或相仿；相当于；等于；把一事物和另一事物等同看待；换算；使平衡";
    // The second and the last case share text, size and box. With the default floor the text
    // shrinks until it fits; with a minimum of 46 it can give up only two points from 48 and has
    // to be cut.
    const Case cases[] = {
        {"n. 苹果", 48, {512, 192}, 0, Fit::Whole},
        {longChinese, 48, {512, 192}, 0, Fit::Smaller},
        {"a. 换算的\n" + longChinese, 28, {512, 84}, 0, Fit::Smaller},
        {"spell the word before the time runs out and score a point for it", 40, {300, 100}, 0, Fit::Smaller},
        {longChinese + longChinese + longChinese, 28, {300, 84}, 0, Fit::Cut},
        {longChinese, 48, {512, 192}, 46, Fit::Cut},
    };
    const std::string ellipsis = "\u2026";
    for (float scale : {1.0f, 2.0f}) {
        qe::EngineHarness h({.viewSize = {640, 640}, .assetRoot = root_.string(), .pixelsPerPoint = scale});
        // The scene is started empty and the labels are added one by one. They lie on top of each
        // other, which does no harm because this part reads only their measurements and no pixels.
        auto* scene = qe::Scene::create();
        h.runScene(scene);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.text << " at " << c.size << " scale " << scale);
            Label* label = Label::create(c.text, kFont, c.size, c.box);
            if (c.minimum > 0)
                label->setMinimumFontSize(c.minimum);
            label->setPosition(320, 320);
            scene->addChild(label);
            h.step();
            // The same floor the label should use: the given minimum, or else the default share of
            // the asked size.
            const float floor = c.minimum > 0 ? c.minimum : c.size * Label::kDefaultMinimumFontScale;
            EXPECT_EQ(label->contentSize(), c.box);
            EXPECT_LE(label->textSize().height, c.box.height);
            EXPECT_LE(label->textSize().width, c.box.width);
            EXPECT_GE(label->fittedFontSize(), floor);
            switch (c.fit) {
                case Fit::Whole:
                    EXPECT_EQ(label->fittedFontSize(), c.size);
                    EXPECT_FALSE(label->isTruncated());
                    break;
                case Fit::Smaller: {
                    EXPECT_LT(label->fittedFontSize(), c.size);
                    EXPECT_FALSE(label->isTruncated());
                    // The largest size that fits: one point more would not.
                    const int larger = static_cast<int>(label->fittedFontSize()) + 1;
                    const TextLayout bigger = TextLayout::make(
                        c.text, qe::FontCache::shared().get(kFont, larger),
                        qe::FontCache::shared().fallback(larger), static_cast<int>(c.box.width));
                    EXPECT_GT(static_cast<float>(bigger.height()), c.box.height);
                    break;
                }
                case Fit::Cut:
                    // Only whole sizes are tried, so a fractional floor is rounded up: a floor of
                    // 20.5 would stop at 21, and the minimum of 46 stays 46.
                    EXPECT_FLOAT_EQ(label->fittedFontSize(), std::ceil(floor));
                    EXPECT_TRUE(label->isTruncated());
                    EXPECT_TRUE(label->shownString().ends_with(ellipsis));
                    // Without the ellipsis, the rest must be the unchanged beginning of the text.
                    // Sizes are in bytes, and subtracting the ellipsis's own byte length removes
                    // exactly that one character.
                    EXPECT_TRUE(c.text.starts_with(
                        label->shownString().substr(0, label->shownString().size() - ellipsis.size())));
                    break;
            }
        }
    }

    // Drawn, the ink of shrunk and cut text stays inside the box.
    qe::EngineHarness h({.viewSize = {640, 640}, .assetRoot = root_.string()});
    auto* scene = qe::Scene::create();
    scene->addChild(qe::ColorLayer::create(kBackground));
    // Boxes with centres at (320, 496) and (320, 142). Labels are anchored at their middle by
    // default, so setting those points as positions fills the boxes exactly.
    const Rect boxes[] = {Rect(64, 400, 512, 192), Rect(170, 100, 300, 84)};
    const std::string texts[] = {longChinese + longChinese, longChinese + longChinese + longChinese};
    for (int i = 0; i < 2; ++i) {
        Label* label = Label::create(texts[i], kFont, 48, boxes[i].size);
        label->setPosition(boxes[i].midX(), boxes[i].midY());
        label->setColor({60, 60, 60});
        scene->addChild(label);
    }
    h.runScene(scene);
    savePng(h.renderer(), "fitted.png");
    for (const Rect& box : boxes) {
        // Looks 60 points beyond the box above and below, and across the whole stage, to find ink
        // that escapes. The boxes are 216 points apart, so the two search areas do not meet.
        const Rect drawn = ink(h.renderer(), Rect(0, box.minY() - 60, 640, box.size.height + 120));
        ASSERT_GT(drawn.size.width, 0);
        EXPECT_GE(drawn.minY(), box.minY());
        EXPECT_LE(drawn.maxY(), box.maxY());
        EXPECT_GE(drawn.minX(), box.minX());
        EXPECT_LE(drawn.maxX(), box.maxX());
    }

    // A shorter text goes back to the font size.
    Label* label = Label::create(longChinese, kFont, 48, {512, 192});
    // The text must have shrunk first; otherwise a size of 48 after the change would not show that
    // the label recovered.
    ASSERT_LT(label->fittedFontSize(), 48);
    // Fitting starts again from the asked size of 48, not from the size the previous text was
    // reduced to.
    label->setString("n. 苹果");
    EXPECT_EQ(label->fittedFontSize(), 48);
    EXPECT_EQ(label->shownString(), "n. 苹果");
}
