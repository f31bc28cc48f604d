// Every widget on one page, drawn offscreen into screenshots/widgets_gallery.png of the
// build tree, for a person to look at: the thirteen tile themes at rest and mid-flash,
// tiles at the scales the pages use, a selected timed tile, a tip, a toast, a busy
// indicator and a page view with its dots. The test then reads the picture back: tile
// faces without seams, the flash, the background.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "WidgetStage.h"
#include "render/OffscreenRenderer.h"
#include "scene/ColorLayer.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "widgets/KvPageIndicator.h"
#include "widgets/KvProgressIndicator.h"
#include "widgets/KvTipLabel.h"
#include "widgets/LwPageView.h"
#include "widgets/SpellLetterButton.h"
#include "widgets/SpellTipLabel.h"
#include "widgets/TimedLetterButton.h"

namespace {

constexpr float kTileScale = 0.6f;
constexpr float kTileStep = 86;
constexpr const char* kCaptionFont = "Arial";
// Scales of tiles elsewhere: a smaller gallery tile and the classic page's.
constexpr float kOddScales[] = {0.56f, 1.085f};
// The largest change between neighbouring pixels of a tile face's shading; a seam between
// the parts of its picture is a jump of a hundred or more.
constexpr int kShadingStep = 24;

// The largest step in any channel between neighbouring pixels on the line from `from` to
// `to` (world points, one pixel per point), and where it is.
struct Step {
    int size = 0;
    qe::Vec2 at;
};
Step largestStep(const qe::EngineHarness& h, qe::Vec2 from, qe::Vec2 to) {
    const int n = static_cast<int>(std::lround(from.distance(to)));
    Step largest;
    qe::Color4B previous = h.pixelAt(from);
    for (int i = 1; i <= n; ++i) {
        const qe::Vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(n));
        const qe::Color4B c = h.pixelAt(at);
        const int step =
            std::max({std::abs(c.r - previous.r), std::abs(c.g - previous.g), std::abs(c.b - previous.b)});
        if (step > largest.size)
            largest = {step, at};
        previous = c;
    }
    return largest;
}

class GalleryTest : public WidgetStage {
protected:
    void caption(const char* text, float y, float x = 20) {
        qe::Label* label = qe::Label::create(text, kCaptionFont, 22);
        label->setColor({90, 90, 90});
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(x, y);
        page()->addChild(label);
    }
    // Thirteen tiles, seven then six, from the top row at `top` down.
    template <class Place>
    void tileRows(float top, Place place) {
        for (int i = 0; i < SPELL_BTN_COLOR_COUNT; ++i) {
            const int row = i < 7 ? 0 : 1;
            const int column = i < 7 ? i : i - 7;
            const float x = 62 + kTileStep * column + (row == 1 ? kTileStep / 2 : 0);
            place(static_cast<SPELL_BTN_COLOR>(i), qe::Vec2(x, top - row * kTileStep));
        }
    }
};

TEST_F(GalleryTest, EveryWidgetOnOnePage) {
    page()->addChild(qe::ColorLayer::create(qe::Color4B(232, 228, 216, 255)));

    std::vector<SpellLetterButton*> calm;  // tiles at rest, for the seam check
    caption("SpellLetterButton: 13 themes at rest", 1110);
    SpellLetterButton* restTile = nullptr;
    tileRows(1050, [&](SPELL_BTN_COLOR color, qe::Vec2 at) {
        auto* tile = SpellLetterButton::create(color, static_cast<char>('a' + color), color, kTileScale);
        tile->setPosition(at);
        page()->addChild(tile);
        if (color == SPELL_BTN_ORANGE2)
            restTile = tile;
        calm.push_back(tile);
    });

    caption("mid-flash (0.27 s of 0.63 s)", 910);
    std::vector<SpellLetterButton*> flashing;
    tileRows(850, [&](SPELL_BTN_COLOR color, qe::Vec2 at) {
        auto* tile = SpellLetterButton::create(color, static_cast<char>('n' + color), color, kTileScale);
        tile->setPosition(at);
        page()->addChild(tile);
        flashing.push_back(tile);
    });

    caption("TimedLetterButton: selected, not", 710);
    auto* selected = TimedLetterButton::create(SPELL_BTN_ORANGE2, 'w', 0, kTileScale);
    selected->setPosition(62, 650);
    selected->setSelected(true);
    page()->addChild(selected);
    auto* plain = TimedLetterButton::create(SPELL_BTN_ORANGE2, 'w', 1, kTileScale);
    plain->setPosition(62 + kTileStep, 650);
    page()->addChild(plain);

    // Beside them, one theme at the other scales the pages draw tiles at.
    float oddX = 222;
    for (float scale : kOddScales) {
        auto* tile = SpellLetterButton::create(SPELL_BTN_PURPLE, 'q', 0, scale);
        tile->setPosition(oddX, 630);
        page()->addChild(tile);
        calm.push_back(tile);
        oddX += 110;
    }

    caption("KvProgressIndicator", 710, 400);
    KvProgressIndicator* busy = KvProgressIndicator::create();
    busy->setPosition(500, 640);
    page()->addChild(busy);

    caption("LwPageView on page 2 of 3, KvPageIndicator", 540);
    LwPageView* pager = LwPageView::create({400, 220});
    const qe::Color4B pageColors[] = {{75, 184, 255, 255}, {46, 207, 176, 255}, {255, 133, 0, 255}};
    for (int i = 0; i < 3; ++i) {
        qe::ColorLayer* sheet = qe::ColorLayer::create(pageColors[i], 400, 220);
        qe::Label* number = qe::Label::create("page " + std::to_string(i + 1), "fonts/Copperplate.ttf", 48);
        number->setPosition(200, 110);
        sheet->addChild(number);
        pager->addPage(sheet);
    }
    pager->setSelectedPage(1);
    pager->setPosition(120, 390);
    page()->addChild(pager);
    KvPageIndicator* dots = KvPageIndicator::create(3, "b/level_page/page_dot_selected.png");
    dots->setPageSelected(1);
    dots->setPosition(320 - dots->contentSize().width / 2 + dots->dots[0]->contentSize().width / 2, 255);
    page()->addChild(dots);

    caption("SpellTipLabel, KvTipLabel", 200);
    SpellTipLabel::showText("TIME UP!", {200, 130}, nullptr, 5);
    qe::Layer* toastSpot = qe::Layer::create();
    toastSpot->setPosition(480, 130);
    page()->addChild(toastSpot);
    KvTipLabel::showText("toast!", toastSpot);

    h().advance(0.7);  // tip and toast have faded in
    for (SpellLetterButton* tile : flashing)
        tile->playFlashAnimation();
    h().advance(0.27);

    const std::filesystem::path dir = std::filesystem::path(QUORBLE_TEST_OUTPUT_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "widgets_gallery.png").string();
    ASSERT_TRUE(h().screenshot(path));
    std::printf("gallery: %s\n", path.c_str());
    EXPECT_TRUE(std::filesystem::file_size(path) > 0);

    // Where the flash's stripe crosses a tile, the flashing tile is lighter than the same
    // theme at rest.
    const qe::Vec2 restAt = restTile->position();
    const qe::Vec2 flashAt = flashing[SPELL_BTN_ORANGE2]->position();
    int lighter = 0;
    for (float dy = -25; dy <= 25; dy += 5) {
        for (float dx = -25; dx <= 25; dx += 5) {
            const qe::Color4B a = h().pixelAt(restAt + qe::Vec2(dx, dy));
            const qe::Color4B b = h().pixelAt(flashAt + qe::Vec2(dx, dy));
            if (b.g > a.g + 20)
                ++lighter;
        }
    }
    EXPECT_GT(lighter, 0) << "no sign of the flash on the flashing tile";
    EXPECT_EQ((qe::Color4B{232, 228, 216, 255}), h().pixelAt({630, 20})) << "background";

    // A tile's face is shaded smoothly. A line along its top band crosses the picture's
    // column joins, one down its left band the row joins, both clear of the letter.
    for (SpellLetterButton* tile : calm) {
        const qe::Vec2 c = tile->position();
        const float half = tile->contentSize().width / 2;
        const Step across =
            largestStep(h(), c + qe::Vec2(-0.6f, 0.75f) * half, c + qe::Vec2(0.6f, 0.75f) * half);
        const Step down =
            largestStep(h(), c + qe::Vec2(-0.8f, 0.6f) * half, c + qe::Vec2(-0.8f, -0.45f) * half);
        for (const Step& step : {across, down}) {
            EXPECT_LE(step.size, kShadingStep)
                << "a seam through the tile " << tile->letter << " at scale " << tile->scale << ", at ("
                << step.at.x << ", " << step.at.y << ")";
        }
    }
}

}  // namespace
