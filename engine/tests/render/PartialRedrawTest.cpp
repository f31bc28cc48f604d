// A software renderer keeps its pixels between frames and redraws only where a frame's
// draws differ from the last one's: every frame must come out as a whole redraw of the same
// scene would draw it, at one pixel a point and in a window scaled down.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/Director.h"
#include "render/OffscreenRenderer.h"
#include "render/Texture.h"
#include "scene/ColorLayer.h"
#include "testing/StageTest.h"
#include "ui/Label.h"
#include "ui/NineSlice.h"
#include "ui/Sprite.h"

namespace {

// A picture whose every texel differs from its neighbours, translucent at the edges, so a
// copy that samples other texels or blends twice shows in the pixels.
qe::Texture* patternTexture(int w, int h, Uint8 red) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const Uint8 a = (x < 3 || y < 3 || x >= w - 3 || y >= h - 3) ? 120 : 255;
            row[x] = SDL_MapRGBA(s->format, red, static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 11), a);
        }
    }
    return qe::Texture::createWithSurface(s, "pattern");
}

std::vector<Uint32> pixelsOf(const qe::OffscreenRenderer& r) {
    const SDL_Surface* s = r.surface();
    std::vector<Uint32> out(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&out[static_cast<std::size_t>(y) * s->w],
                    static_cast<const Uint8*>(s->pixels) + y * s->pitch, static_cast<std::size_t>(s->w) * 4);
    return out;
}

class PartialRedrawTest : public qe::StageTest, public ::testing::WithParamInterface<float> {
protected:
    qe::EngineHarness::Options harnessOptions() const override {
        qe::EngineHarness::Options o;
        o.pixelsPerPoint = GetParam();
        return o;
    }
};

}  // namespace

TEST_P(PartialRedrawTest, EveryFrameMatchesAWholeRedraw) {
    qe::RefPtr<qe::Texture> tile(patternTexture(118, 118, 200));
    qe::RefPtr<qe::Texture> card(patternTexture(60, 40, 40));
    auto* background = qe::ColorLayer::create({232, 228, 216, 255});
    page()->addChild(background);
    auto* slice = qe::NineSlice::createWithTexture(tile);
    slice->setContentSize({150, 128});
    slice->setPosition(200, 600);
    page()->addChild(slice);
    std::vector<qe::Sprite*> tiles;
    for (int i = 0; i < 4; ++i) {
        qe::Sprite* s = qe::Sprite::createWithTexture(tile);
        s->setScale(i % 2 ? 1.08f : 0.93f);
        s->setPosition(120 + i * 125, 400);
        page()->addChild(s);
        tiles.push_back(s);
    }
    // Scaled pictures laid edge to edge, like a grid of tiles.
    std::vector<qe::Sprite*> row;
    for (int i = 0; i < 3; ++i) {
        qe::Sprite* s = qe::Sprite::createWithTexture(card);
        s->setScale(1.3f);
        s->setPosition(100 + i * 78, 250);
        page()->addChild(s);
        row.push_back(s);
    }
    // Bars at both edges of the view: two regions far apart, not the band between them.
    auto* bar = qe::ColorLayer::create({255, 84, 60, 255}, 6, 0);
    page()->addChild(bar);
    auto* rightBar = qe::ColorLayer::create({255, 84, 60, 255}, 6, 0);
    rightBar->setPosition(634, 0);
    page()->addChild(rightBar);
    auto* veil = qe::ColorLayer::create({0, 0, 0, 90}, 300, 200);
    veil->setPosition(20, 700);
    page()->addChild(veil);
    auto* label = qe::Label::create("0", "fonts/Copperplate.ttf", 48);
    label->setPosition(320, 1050);
    page()->addChild(label);

    struct Change {
        const char* name;
        std::function<void()> apply;
        bool small;  // touches a small part of the view
    };
    float barHeight = 0;
    auto growBars = [&](float by) {
        barHeight += by;
        bar->setContentSize({6, barHeight});
        rightBar->setContentSize({6, barHeight});
    };
    const Change changes[] = {
        {"nothing", [] {}, true},
        {"the bars grow", [&] { growBars(500); }, true},
        {"the bars grow a little", [&] { growBars(3.7f); }, true},
        {"a tile moves onto its neighbour",
         [&] { tiles[1]->setPosition(tiles[1]->position() + qe::Vec2(31.3f, 2.2f)); }, true},
        {"a tile fades", [&] { tiles[2]->setOpacity(100); }, true},
        {"a tile turns", [&] { tiles[3]->setRotation(30); }, true},
        {"the score changes", [&] { label->setString("12"); }, true},
        {"a card comes",
         [&] {
             qe::Sprite* s = qe::Sprite::createWithTexture(card);
             s->setPosition(230, 640);
             page()->addChild(s);
         },
         true},
        {"a tile goes", [&] { tiles[0]->removeFromParent(); }, true},
        {"the veil fades over the nine-slice", [&] { veil->setOpacity(40); }, true},
        {"the middle of three pictures edge to edge fades", [&] { row[1]->setOpacity(150); }, true},
        {"it turns a little", [&] { row[1]->setRotation(4); }, true},
        {"the page colour changes",
         [&] {
             background->setColor({200, 228, 216});
         },
         false},
    };
    h().step();
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply();
        h().step();
        const std::vector<Uint32> partial = pixelsOf(h().renderer());
        const std::size_t redrawn = h().renderer().pixelsRedrawnLastFrame();
        h().renderer().invalidate();
        qe::Director::shared().drawScene(h().renderer());
        const std::size_t whole = h().renderer().pixelsRedrawnLastFrame();
        EXPECT_TRUE(partial == pixelsOf(h().renderer()));
        if (std::string(c.name) == "nothing") {
            EXPECT_EQ(redrawn, 0u);
        } else if (c.small) {
            EXPECT_GT(redrawn, 0u);
            EXPECT_LT(redrawn * 10, whole);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, PartialRedrawTest, ::testing::Values(1.0f, 0.847f));
