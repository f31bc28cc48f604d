// A page put together from the UI nodes, drawn by the real software renderer and checked
// pixel by pixel at chosen points.
#include "scene/ColorLayer.h"
#include "scene/Scene.h"
#include "testing/EngineHarness.h"
#include "tests/render/RenderFixture.h"
#include "ui/NineSlice.h"
#include "ui/ScrollView.h"
#include "ui/Sprite.h"

using qe::Color4B;
using qe::Vec2;
using qe::testing::kBlue;
using qe::testing::kGreen;
using qe::testing::kRed;
using qe::testing::kWhite;
using qe::testing::near;

namespace {

const Color4B kBackground{232, 228, 216, 255};
const Color4B kYellow{255, 255, 0, 255};

class SceneRenderTest : public qe::testing::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        writePicture("c/white.png", 20, 20, kWhite);
        // Left half red, right half blue: shows where a rotation or flip put the picture.
        writePicture("c/halves.png", 40, 20, kRed, {{20, 0, 20, 20, kBlue}});
        // 30 x 30 in nine 10 x 10 parts: red corners, green edges, a blue middle.
        writePicture("c/nine.png", 30, 30, kGreen,
                     {{0, 0, 10, 10, kRed},
                      {20, 0, 10, 10, kRed},
                      {0, 20, 10, 10, kRed},
                      {20, 20, 10, 10, kRed},
                      {10, 10, 10, 10, kBlue}});
        // A tall strip: yellow with a red band at the top, for the scroll view.
        writePicture("c/strip.png", 100, 400, kYellow, {{0, 0, 100, 50, kRed}});
    }
};

}  // namespace

TEST_F(SceneRenderTest, SpritesShowColourOpacityRotationAndFlip) {
    qe::EngineHarness h({.viewSize = {320, 320}, .assetRoot = root_.string()});
    auto* scene = qe::Scene::create();
    scene->addChild(qe::ColorLayer::create(kBackground));

    auto* tinted = qe::Sprite::create("c/white.png");
    tinted->setPosition(40, 280);
    tinted->setColor({255, 84, 60});
    scene->addChild(tinted);

    auto* faded = qe::Sprite::create("c/white.png");
    faded->setPosition(100, 280);
    faded->setColor({0, 0, 0});
    faded->setOpacity(128);
    scene->addChild(faded);

    // Turned 90 degrees clockwise: the red left half ends up on top.
    auto* turned = qe::Sprite::create("c/halves.png");
    turned->setPosition(200, 260);
    turned->setRotation(90);
    scene->addChild(turned);

    auto* flipped = qe::Sprite::create("c/halves.png");
    flipped->setPosition(280, 280);
    flipped->setFlippedX(true);
    scene->addChild(flipped);

    // A parent's scale and opacity reach the child when it cascades them.
    auto* parent = qe::Node::create();
    parent->setPosition(60, 120);
    parent->setScale(3);
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(0);
    auto* hidden = qe::Sprite::create("c/white.png");
    parent->addChild(hidden);
    scene->addChild(parent);

    auto* big = qe::Sprite::create("c/halves.png");
    big->setPosition(200, 120);
    big->setScale(2, 3);
    scene->addChild(big);

    h.runScene(scene);
    savePng(h.renderer(), "sprites.png");

    EXPECT_TRUE(near(h.pixelAt({40, 280}), Color4B{255, 84, 60, 255}));
    EXPECT_TRUE(near(h.pixelAt({100, 280}), Color4B{116, 114, 108, 255}));  // half black over the grey
    EXPECT_TRUE(near(h.pixelAt({200, 275}), kRed));
    EXPECT_TRUE(near(h.pixelAt({200, 245}), kBlue));
    EXPECT_TRUE(near(h.pixelAt({215, 260}), kBackground));  // only 20 wide now
    EXPECT_TRUE(near(h.pixelAt({270, 280}), kBlue));
    EXPECT_TRUE(near(h.pixelAt({290, 280}), kRed));
    EXPECT_TRUE(near(h.pixelAt({60, 120}), kBackground));
    EXPECT_TRUE(near(h.pixelAt({165, 95}), kRed));  // 80 wide, 60 tall
    EXPECT_TRUE(near(h.pixelAt({235, 145}), kBlue));
    EXPECT_TRUE(near(h.pixelAt({245, 120}), kBackground));
    EXPECT_TRUE(near(h.pixelAt({200, 155}), kBackground));
}

TEST_F(SceneRenderTest, NineSliceKeepsCornersAndStretchesEdgesAndMiddle) {
    qe::EngineHarness h({.viewSize = {320, 320}, .assetRoot = root_.string()});
    auto* scene = qe::Scene::create();
    scene->addChild(qe::ColorLayer::create(kBackground));

    auto* wide = qe::NineSlice::create("c/nine.png");
    EXPECT_EQ(wide->contentSize(), qe::Size(30, 30));
    EXPECT_EQ(wide->insets(), qe::Rect(10, 10, 10, 10));
    wide->setContentSize({200, 80});
    wide->setPosition(160, 220);  // spans x 60..260, y 180..260
    scene->addChild(wide);

    // Smaller than its two corners: they shrink to half, 5 points each.
    auto* small = qe::NineSlice::create("c/nine.png");
    small->setContentSize({10, 10});
    small->setPosition(40, 60);  // spans 35..45, 55..65
    scene->addChild(small);

    // Node scale on top of the content size.
    auto* scaled = qe::NineSlice::create("c/nine.png");
    scaled->setContentSize({40, 40});
    scaled->setScale(2);
    scaled->setPosition(200, 80);  // spans 160..240, 40..120; corners 20 points
    scene->addChild(scaled);
    h.runScene(scene);
    savePng(h.renderer(), "nine-slice.png");

    struct Probe {
        Vec2 at;
        Color4B color;
        const char* what;
    };
    const Probe probes[] = {
        {{65, 255}, kRed, "top-left corner"},
        {{255, 255}, kRed, "top-right corner"},
        {{65, 185}, kRed, "bottom-left corner"},
        {{255, 185}, kRed, "bottom-right corner"},
        {{75, 255}, kGreen, "top edge just past the corner"},
        {{160, 255}, kGreen, "top edge middle"},
        {{65, 220}, kGreen, "left edge"},
        {{255, 200}, kGreen, "right edge"},
        {{160, 185}, kGreen, "bottom edge"},
        {{75, 195}, kBlue, "middle near a corner"},
        {{160, 220}, kBlue, "middle"},
        {{58, 220}, kBackground, "left of it"},
        {{160, 262}, kBackground, "above it"},
        {{37, 57}, kRed, "small: corner"},
        {{43, 63}, kRed, "small: opposite corner"},
        {{165, 45}, kRed, "scaled: corner"},
        {{185, 45}, kGreen, "scaled: bottom edge"},
        {{200, 80}, kBlue, "scaled: middle"},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(near(h.pixelAt(p.at), p.color)) << p.what;
}

TEST_F(SceneRenderTest, ScrollViewClipsToItsViewAndShowsItsOffset) {
    qe::EngineHarness h({.viewSize = {320, 320}, .assetRoot = root_.string()});
    auto* scene = qe::Scene::create();
    scene->addChild(qe::ColorLayer::create(kBackground));
    auto* view = qe::ScrollView::create({100, 100});
    view->setPosition(110, 110);
    view->setDirection(qe::ScrollDirection::Vertical);
    auto* strip = qe::Sprite::create("c/strip.png");
    strip->setAnchorPoint({0, 0});
    view->addChild(strip);
    view->setScrollContentSize({100, 400});
    scene->addChild(view);
    h.runScene(scene);
    savePng(h.renderer(), "scroll-bottom.png");

    EXPECT_EQ(strip->parent(), view->container());
    EXPECT_TRUE(near(h.pixelAt({160, 160}), kYellow));
    EXPECT_TRUE(near(h.pixelAt({160, 215}), kBackground));  // content above the view is clipped
    EXPECT_TRUE(near(h.pixelAt({160, 105}), kBackground));
    EXPECT_TRUE(near(h.pixelAt({105, 160}), kBackground));

    // The top of the content: offset min = 100 - 400.
    view->setContentOffset(view->minContainerOffset());
    EXPECT_EQ(view->contentOffset(), Vec2(0, -300));
    h.step();
    savePng(h.renderer(), "scroll-top.png");
    EXPECT_TRUE(near(h.pixelAt({160, 190}), kRed));
    EXPECT_TRUE(near(h.pixelAt({160, 140}), kYellow));
    EXPECT_TRUE(near(h.pixelAt({160, 215}), kBackground));

    // Clipping off: the content shows beyond the view.
    view->setClippingToBounds(false);
    h.step();
    EXPECT_TRUE(near(h.pixelAt({160, 105}), kYellow));
}
