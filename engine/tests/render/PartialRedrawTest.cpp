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
#include "scene/FadeTransition.h"
#include "testing/StageTest.h"
#include "ui/Label.h"
#include "ui/NineSlice.h"
#include "ui/ScrollView.h"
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

// A sheet scrolled by a drag, a glide or the wheel: where the frame moves the pixels drawn
// before instead of drawing them again, it must still come out as a whole redraw would.
TEST_P(PartialRedrawTest, AScrolledSheetMatchesAWholeRedraw) {
    qe::RefPtr<qe::Texture> tile(patternTexture(118, 118, 200));
    qe::RefPtr<qe::Texture> card(patternTexture(60, 40, 40));
    page()->addChild(qe::ColorLayer::create({232, 228, 216, 255}));
    // A picture under the sheet that stays where it is.
    qe::Sprite* under = qe::Sprite::createWithTexture(card);
    under->setPosition(500, 700);
    page()->addChild(under);
    auto* view = qe::ScrollView::create({600, 900});
    view->setPosition(20, 100);
    view->setDirection(qe::ScrollDirection::Vertical);
    view->setScrollContentSize({600, 2000});
    page()->addChild(view);
    for (int i = 0; i < 12; ++i) {
        qe::Sprite* s = qe::Sprite::createWithTexture(i % 3 ? tile : card);
        s->setScale(i % 2 ? 1.27f : 1.0f);
        s->setPosition(100 + (i % 4) * 130, 80 + i * 160);
        view->addChild(s);
        auto* label = qe::Label::create(std::to_string(i * 7), "fonts/Copperplate.ttf", 40);
        label->setPosition(300, 100 + i * 160);
        view->addChild(label);
    }
    auto* slice = qe::NineSlice::createWithTexture(tile);
    slice->setContentSize({400, 150});
    slice->setPosition(300, 1000);
    view->addChild(slice);
    // A bar over the sheet, like a scroll indicator.
    auto* bar = qe::ColorLayer::create({60, 60, 60, 140}, 6, 300);
    bar->setPosition(610, 400);
    page()->addChild(bar);

    struct Step {
        const char* name;
        float offsetY;
        bool wholePixels;  // the sheet moved by whole output pixels
    };
    const Step steps[] = {
        {"the first frame", -1100, false},
        {"up by 50 points", -1050, true},
        {"up by 2 points", -1048, true},
        {"down by 13.6 points", -1061.6f, false},
        {"up by 310 points, cards coming in", -751.6f, false},
        {"a fraction of a point", -751.3f, false},
        {"past the top end", 40, false},
    };
    const float scale = GetParam();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        view->setContentOffset({0, step.offsetY});
        bar->setPositionY(400 - step.offsetY / 10);
        h().step();
        const std::vector<Uint32> partial = pixelsOf(h().renderer());
        const SDL_Rect moved = h().renderer().movedLastFrame();
        const std::size_t redrawn = h().renderer().pixelsRedrawnLastFrame();
        h().renderer().invalidate();
        qe::Director::shared().drawScene(h().renderer());
        EXPECT_TRUE(partial == pixelsOf(h().renderer()));
        if (step.wholePixels && scale == 1.0f) {
            EXPECT_GT(moved.w * moved.h, 0) << "the sheet's pixels were drawn again";
            EXPECT_LT(redrawn * 4, h().renderer().pixelsRedrawnLastFrame());
        }
    }
}

// A translucent cover over the page whose colour changes every frame: the frame blends it
// anew over the pixels kept under it and draws only what changed there and what lies over
// it. Every few frames (between them the frames build on each other) the output must be
// what SDL draws for the whole frame.
TEST_P(PartialRedrawTest, FramesUnderAChangingCoverMatchAWholeRedraw) {
    qe::RefPtr<qe::Texture> tile(patternTexture(118, 118, 200));
    qe::RefPtr<qe::Texture> card(patternTexture(60, 40, 40));
    auto fill = [&](qe::Node* page, qe::Color4B color) {
        page->addChild(qe::ColorLayer::create(color));
        for (int i = 0; i < 4; ++i) {
            qe::Sprite* s = qe::Sprite::createWithTexture(i % 2 ? tile : card);
            s->setScale(i % 2 ? 1.08f : 1.0f);
            s->setPosition(120 + i * 125, 300 + i * 150);
            page->addChild(s);
        }
        auto* label = qe::Label::create("42", "fonts/Copperplate.ttf", 48);
        label->setPosition(320, 1000);
        page->addChild(label);
    };
    fill(page(), {232, 228, 216, 255});
    qe::Sprite* moving = qe::Sprite::createWithTexture(tile);
    moving->setPosition(100, 800);
    page()->addChild(moving);
    // A dimming veil over most of the page with a picture over it, as a dialog shows; the
    // picture comes down across the veil's upper edge.
    auto* veil = qe::ColorLayer::create({0, 0, 0, 0}, 640, 1000);
    page()->addChild(veil);
    qe::Sprite* over = qe::Sprite::createWithTexture(card);
    over->setPosition(320, 1050);
    page()->addChild(over);

    qe::Director& director = qe::Director::shared();
    qe::OffscreenRenderer& renderer = h().renderer();
    auto expectWholeRedrawPixels = [&](int frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const std::vector<Uint32> partial = pixelsOf(renderer);
        renderer.setPartialRedraw(false);
        director.drawScene(renderer);
        renderer.setPartialRedraw(true);
        EXPECT_TRUE(partial == pixelsOf(renderer));
    };
    h().step();
    int covered = 0;
    for (int frame = 0; frame < 24; ++frame) {
        veil->setOpacity(static_cast<std::uint8_t>(10 + frame * 9));
        over->setPosition(320 + frame * 3.4f, 1050 - frame * 2.5f);
        if (frame % 3 == 0)
            moving->setPosition(moving->position() + qe::Vec2(7.3f, 1.1f));
        h().step();
        covered += renderer.coverBlendedLastFrame() ? 1 : 0;
        if (frame % 4 == 3)
            expectWholeRedrawPixels(frame);
    }
    EXPECT_GT(covered, 12) << "the veil was blended over kept pixels";

    // A fade to another page, the outgoing one still moving under its colour.
    veil->setOpacity(0);
    auto* next = qe::Scene::create();
    fill(next, {60, 90, 120, 255});
    director.pushScene(qe::FadeTransition::create(0.6f, next, {209, 206, 195}));
    covered = 0;
    for (int frame = 0; frame < 40; ++frame) {
        if (frame % 2 == 0)
            moving->setPosition(moving->position() + qe::Vec2(-3.1f, 2.0f));
        // The kept pixels let go mid-fade, as a window at rest lets them go: the next
        // frame draws them again.
        if (frame == 17)
            renderer.releaseCoveredPixels();
        h().step();
        covered += renderer.coverBlendedLastFrame() ? 1 : 0;
        if (frame % 4 == 3 || frame == 18 || frame == 39)
            expectWholeRedrawPixels(frame);
    }
    EXPECT_GT(covered, 20) << "the fade's colour was blended over kept pixels";
    EXPECT_FALSE(director.isInTransition());
}

// A picture that goes between two frames (a label removed by an action's call-back) is no
// reason to draw anything then: the frame before last, drawn again, would leave its pixels
// (a card where it stood two frames ago) wherever the next frame draws nothing.
TEST_P(PartialRedrawTest, APictureGoneBetweenFramesLeavesNoOlderFrameBehind) {
    qe::RefPtr<qe::Texture> card(patternTexture(60, 40, 40));
    page()->addChild(qe::ColorLayer::create({232, 228, 216, 255}));
    auto* label = qe::Label::create("+1", "fonts/Copperplate.ttf", 48);
    label->setPosition(320, 1050);
    page()->addChild(label);
    qe::Sprite* moving = qe::Sprite::createWithTexture(card);
    moving->setPosition(100, 300);
    page()->addChild(moving);
    h().step();
    moving->setPosition(300, 300);
    h().step();
    label->removeFromParent();  // its picture goes with it, before the next frame
    h().step();
    const std::vector<Uint32> partial = pixelsOf(h().renderer());
    h().renderer().invalidate();
    qe::Director::shared().drawScene(h().renderer());
    EXPECT_TRUE(partial == pixelsOf(h().renderer()));
}

INSTANTIATE_TEST_SUITE_P(Scales, PartialRedrawTest, ::testing::Values(1.0f, 0.847f));
