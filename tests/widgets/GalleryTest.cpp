// Every widget on one page, drawn offscreen into screenshots/widgets_gallery.png of the
// build tree (beside its generated assets/), for a person to look at: the thirteen tile themes at rest and
// mid-flash, a selected timed tile, a tip, a toast, a busy indicator and a page view with its dots.
#include <gtest/gtest.h>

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

    caption("SpellLetterButton: 13 themes at rest", 1110);
    SpellLetterButton* restTile = nullptr;
    tileRows(1050, [&](SPELL_BTN_COLOR color, qe::Vec2 at) {
        auto* tile = SpellLetterButton::create(color, static_cast<char>('a' + color), color, kTileScale);
        tile->setPosition(at);
        page()->addChild(tile);
        if (color == SPELL_BTN_ORANGE2)
            restTile = tile;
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

    const std::filesystem::path dir =
        std::filesystem::path(QUORBLE_TEST_ASSET_DIR).parent_path() / "screenshots";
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
}

}  // namespace
