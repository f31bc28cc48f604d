// Frames that change nothing that shows: the director neither walks the page nor compares
// the frame, and the output stays right; every kind of change that shows brings the walk
// back at the next frame, and the pixels show the change.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "base/RefPtr.h"
#include "core/Director.h"
#include "render/OffscreenRenderer.h"
#include "render/Texture.h"
#include "scene/ColorLayer.h"
#include "testing/NamedCase.h"
#include "testing/StageTest.h"
#include "ui/ScrollView.h"
#include "ui/Sprite.h"

namespace qe {
namespace {

constexpr Color4B kPage{40, 60, 200, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};

// A square that counts the times the page's walk reaches it.
class CountedSquare : public ColorLayer {
public:
    static CountedSquare* create() {
        auto* square = make<CountedSquare>();
        square->init(kGreen, 40, 40);
        return square;
    }
    void draw(Renderer& renderer, const Affine& nodeToWorld) override {
        ++draws;
        ColorLayer::draw(renderer, nodeToWorld);
    }
    int draws = 0;
};

Texture* solid(Color4B color) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a));
    return Texture::createWithSurface(s, "solid");
}

// A page of 200 x 200 points: a square at (160, 0) that nothing changes, one at (20, 20), a sprite of a red
// picture at (150, 150) and a scroll view whose content (a square) reaches out of it at the top left.
struct Stage {
    CountedSquare* witness = nullptr;  // never changed: counts the walks
    CountedSquare* square = nullptr;
    Sprite* sprite = nullptr;
    RefPtr<Texture> picture;
    ScrollView* view = nullptr;
};

struct ChangeCase : NamedCase {
    std::function<void(Stage&, EngineHarness&)> change;
    Vec2 where;  // a point whose colour the change sets
    Color4B shows;
};

class StillFrameTest : public StageTest, public ::testing::WithParamInterface<ChangeCase> {
protected:
    EngineHarness::Options harnessOptions() const override { return {.viewSize = {200, 200}}; }

    void SetUp() override {
        StageTest::SetUp();
        page()->addChild(ColorLayer::create(kPage));
        stage_.witness = CountedSquare::create();
        stage_.witness->setPosition(160, 0);
        page()->addChild(stage_.witness);
        stage_.square = CountedSquare::create();
        stage_.square->setPosition(20, 20);
        page()->addChild(stage_.square);
        stage_.picture = solid(kRed);
        stage_.sprite = Sprite::createWithTexture(stage_.picture);
        stage_.sprite->setPosition(150, 150);
        page()->addChild(stage_.sprite);
        stage_.view = ScrollView::create({40, 40});
        stage_.view->setPosition(20, 120);
        auto* content = ColorLayer::create(kGreen, 60, 60);
        stage_.view->addChild(content);
        stage_.view->setScrollContentSize({60, 60});
        page()->addChild(stage_.view);
        h().step();
        h().step();
    }

    Stage stage_;
};

TEST_F(StillFrameTest, AFrameThatChangesNothingIsNeitherWalkedNorDrawn) {
    const int walked = stage_.witness->draws;
    for (int i = 0; i < 5; ++i) {
        h().step();
        EXPECT_EQ(h().renderer().pixelsRedrawnLastFrame(), 0u);
    }
    EXPECT_EQ(stage_.witness->draws, walked);
    EXPECT_EQ(h().pixelAt({30, 30}), kGreen);
    EXPECT_EQ(h().pixelAt({150, 150}), kRed);
}

TEST_P(StillFrameTest, AChangeThatShowsIsDrawnAtTheNextFrame) {
    h().step();
    const int walked = stage_.witness->draws;
    GetParam().change(stage_, h());
    h().step();
    EXPECT_GT(stage_.witness->draws, walked);
    EXPECT_EQ(h().pixelAt(GetParam().where), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfChange, StillFrameTest,
    ::testing::Values(
        ChangeCase{{"Position"},
                   [](Stage& s, EngineHarness&) { s.square->setPosition(100, 20); },
                   {110, 30},
                   kGreen},
        ChangeCase{
            {"Visibility"}, [](Stage& s, EngineHarness&) { s.square->setVisible(false); }, {30, 30}, kPage},
        ChangeCase{{"Colour"},
                   [](Stage& s, EngineHarness&) {
                       s.square->setColor({255, 0, 0});
                   },
                   {30, 30},
                   kRed},
        ChangeCase{{"ChildRemoved"},
                   [](Stage& s, EngineHarness&) { s.sprite->removeFromParent(); },
                   {150, 150},
                   kPage},
        ChangeCase{{"ChildAdded"},
                   [](Stage& s, EngineHarness&) {
                       auto* more = ColorLayer::create(kRed, 10, 10);
                       more->setPosition(100, 100);
                       s.square->parent()->addChild(more);
                   },
                   {105, 105},
                   kRed},
        // The picture's pixels change; no node does.
        ChangeCase{{"PicturePixels"},
                   [](Stage& s, EngineHarness&) {
                       SDL_Surface* green =
                           SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_ARGB8888);
                       SDL_FillRect(green, nullptr, SDL_MapRGBA(green->format, 0, 255, 0, 255));
                       s.picture->setSurface(green);
                   },
                   {150, 150},
                   kGreen},
        ChangeCase{{"ClearColour"},
                   [](Stage& s, EngineHarness&) {
                       s.square->parent()->removeChild(s.square->parent()->children().front());
                       Director::shared().setClearColor({1, 1, 1, 1});
                   },
                   {100, 100},
                   Color4B{255, 255, 255, 255}},
        // Pixels lost elsewhere (a window exposed): the next frame draws them all again.
        ChangeCase{{"OutputLost"},
                   [](Stage&, EngineHarness& h) {
                       SDL_FillRect(h.renderer().surface(), nullptr, 0);
                       h.renderer().invalidate();
                   },
                   {150, 150},
                   kRed},
        ChangeCase{{"ClippingOff"},
                   [](Stage& s, EngineHarness&) { s.view->setClippingToBounds(false); },
                   {70, 140},
                   kGreen},
        // Frames run meanwhile without drawing (a harness's long advance), then one is drawn.
        ChangeCase{{"FramesNotDrawnBetween"},
                   [](Stage& s, EngineHarness& h) {
                       Director::shared().setRenderer(nullptr);
                       s.square->setPosition(100, 20);
                       Director::shared().mainLoop(1.0f / 60);
                       Director::shared().setRenderer(&h.renderer());
                   },
                   {110, 30},
                   kGreen}),
    CaseName());

}  // namespace
}  // namespace qe
