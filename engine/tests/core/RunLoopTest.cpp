// The parts a host drives the engine through: the view's frame and design sizes, the run
// loop that launches the application and runs its frames, and the recovery after the
// drawing surface was lost.
#include <SDL.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/AppIdentity.h"
#include "core/Director.h"
#include "core/RunLoop.h"
#include "platform/Application.h"
#include "platform/Settings.h"
#include "platform/View.h"
#include "render/OffscreenRenderer.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "scene/ColorLayer.h"
#include "scene/Scene.h"
#include "support/EngineFixture.h"
#include "testing/EngineHarness.h"
#include "tests/render/RenderFixture.h"
#include "ui/NineSlice.h"
#include "ui/Sprite.h"

using qe::Size;
using qe::Vec2;
using qe::View;

namespace {

// An application that notes its lifecycle calls; its launch runs `onLaunch`.
class NotingApplication : public qe::Application {
public:
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        return onLaunch ? onLaunch() : true;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }

    std::function<bool()> onLaunch;
    std::vector<std::string> calls;
};

using ViewTest = qe::testing::EngineFixture;
using RunLoopTest = qe::testing::EngineFixture;

}  // namespace

TEST_F(ViewTest, DesignFitsWholeIntoTheFrameCentredBetweenBars) {
    struct Case {
        Size frame;
        float scale;
        int x, y, width, height;
    };
    const Case cases[] = {
        {{640, 1136}, 1, 0, 0, 640, 1136},
        {{1280, 2272}, 2, 0, 0, 1280, 2272},
        {{1080, 1920}, 1.6875f, 0, 1, 1080, 1917},  // a phone a little taller than the design
        {{1080, 2400}, 1.6875f, 0, 241, 1080, 1917},
        {{1136, 640}, 640.0f / 1136, 387, 0, 361, 640},  // turned: bars left and right
        {{0, 0}, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const View::Fit fit = View::fit({640, 1136}, c.frame);
        SCOPED_TRACE(std::to_string(c.frame.width) + " x " + std::to_string(c.frame.height));
        EXPECT_FLOAT_EQ(fit.scale, c.scale);
        EXPECT_EQ(fit.x, c.x);
        EXPECT_EQ(fit.y, c.y);
        EXPECT_EQ(fit.width, c.width);
        EXPECT_EQ(fit.height, c.height);
    }
}

TEST_F(ViewTest, HostSetsTheFrameAndTheDirectorSeesTheDesign) {
    View& view = director().view();
    EXPECT_FALSE(view.hasFrame());
    view.setFrameSize({1080, 2400});
    director().setWinSize({480, 800});
    EXPECT_EQ(view.frameSize(), Size(1080, 2400));
    EXPECT_EQ(director().winSize(), Size(480, 800));
    EXPECT_EQ(director().visibleSize(), Size(480, 800));
    EXPECT_EQ(director().visibleOrigin(), Vec2(0, 0));
    // 2.25 pixels a point, the design 1800 pixels tall from row 300: a touch in frame
    // pixels lands on its view point, one in a bar outside the design.
    EXPECT_EQ(view.frameToView({225, 525}), Vec2(100, 100));
    EXPECT_LT(view.frameToView({500, 100}).y, 0);

    view.setFrameSize({0, 100});
    director().setWinSize({-1, 10});
    EXPECT_EQ(view.frameSize(), Size(1080, 2400));
    EXPECT_EQ(director().winSize(), Size(480, 800));
    EXPECT_TRUE(log_->contains("view: frame size 0 x 100 ignored"));
    EXPECT_TRUE(log_->contains("view: design size -1.0 x 10.0 ignored"));

    director().reset();
    EXPECT_FALSE(view.hasFrame());
    EXPECT_EQ(director().winSize(), qe::appIdentity().designSize);
}

TEST_F(RunLoopTest, StartsOnceTheViewHasAFrameAndLaunchesOnce) {
    NotingApplication app;
    qe::RunLoop loop(app);
    EXPECT_FALSE(loop.start());
    EXPECT_TRUE(app.calls.empty());
    EXPECT_TRUE(log_->contains("run loop: the view has no frame size"));

    director().view().setFrameSize({640, 1136});
    EXPECT_TRUE(loop.start());
    EXPECT_FALSE(loop.start());
    EXPECT_EQ(app.calls, std::vector<std::string>{"launch"});
    EXPECT_TRUE(loop.isStarted());
}

TEST_F(RunLoopTest, ARefusedLaunchIsReported) {
    NotingApplication app;
    app.onLaunch = [] { return false; };
    director().view().setFrameSize({640, 1136});
    qe::RunLoop loop(app);
    EXPECT_FALSE(loop.start());
    EXPECT_TRUE(log_->contains("run loop: the application refused to launch"));
}

TEST_F(RunLoopTest, FramesRunAfterStartAndStopWhilePaused) {
    NotingApplication app;
    qe::Scene* page = qe::Scene::create();
    app.onLaunch = [&] {
        director().runWithScene(page);
        return true;
    };
    director().view().setFrameSize({640, 1136});
    qe::RunLoop loop(app);
    float ticked = 0;
    loop.frame(0.5f);
    EXPECT_EQ(director().frameCount(), 0u) << "no frame before start";

    ASSERT_TRUE(loop.start());
    loop.frame(0);  // the page goes on stage
    page->schedule("tick", [&](float dt) { ticked += dt; });
    loop.frame(0.25f);
    loop.frame(0.25f);
    EXPECT_FLOAT_EQ(ticked, 0.5f);

    loop.pause();
    loop.pause();
    EXPECT_TRUE(loop.isPaused());
    loop.frame(1);
    EXPECT_FLOAT_EQ(ticked, 0.5f) << "no game time in the background";
    loop.resume();
    loop.frame(3);  // the time spent paused is not game time
    loop.frame(0.25f);
    EXPECT_FLOAT_EQ(ticked, 0.75f);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"launch", "background", "foreground"}));
}

namespace {

class SurfaceLossTest : public qe::testing::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        writePicture("c/halves.png", 40, 20, qe::testing::kRed, {{20, 0, 20, 20, qe::testing::kBlue}});
        writePicture("c/parts.png", 30, 30, qe::testing::kGreen, {{10, 10, 10, 10, qe::testing::kWhite}});
    }

    static std::vector<std::uint8_t> pixels(const qe::OffscreenRenderer& r) {
        const SDL_Surface* s = r.surface();
        const auto* bytes = static_cast<const std::uint8_t*>(s->pixels);
        return {bytes, bytes + static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(s->h)};
    }
};

}  // namespace

// The phone drops its drawing context (and may drop the pictures' memory with it): after
// the recovery the same page, with the same nodes and textures, draws the same pixels.
TEST_F(SurfaceLossTest, PageDrawsTheSamePixelsAfterTheSurfaceIsRecreated) {
    qe::EngineHarness h({.viewSize = {120, 120}, .assetRoot = root_.string()});
    qe::Director& director = qe::Director::shared();
    director.view().setFrameSize({120, 120});
    qe::Settings::shared().setInt("best", 42);

    NotingApplication app;
    qe::Sprite* sprite = nullptr;
    qe::NineSlice* panel = nullptr;
    app.onLaunch = [&] {
        auto* page = qe::Scene::create();
        page->addChild(qe::ColorLayer::create({232, 228, 216, 255}));
        sprite = qe::Sprite::create("c/halves.png");
        sprite->setPosition(30, 90);
        sprite->setRotation(30);
        page->addChild(sprite);
        panel = qe::NineSlice::create("c/parts.png");
        panel->setContentSize({70, 50});
        panel->setPosition(65, 40);
        page->addChild(panel);
        director.runWithScene(page);
        return true;
    };
    qe::RunLoop loop(app);
    ASSERT_TRUE(loop.start());
    loop.frame(0);
    const std::vector<std::uint8_t> before = pixels(h.renderer());
    qe::Scene* page = director.runningScene();
    qe::Texture* spriteTexture = sprite->texture();
    qe::Texture* panelTexture = panel->texture();

    // The loss: the uploads are gone and so are the pixels kept in memory.
    for (qe::Texture* t : {spriteTexture, panelTexture})
        SDL_FillRect(t->surface(), nullptr, 0);
    h.renderer().surfaceLost();
    loop.frame(0);
    ASSERT_NE(pixels(h.renderer()), before) << "the loss shows until the surface is recreated";

    EXPECT_EQ(loop.surfaceRecreated(), 2);
    loop.frame(0);
    EXPECT_EQ(pixels(h.renderer()), before);
    EXPECT_EQ(director.runningScene(), page);
    EXPECT_EQ(sprite->texture(), spriteTexture);
    EXPECT_EQ(panel->texture(), panelTexture);
    EXPECT_EQ(qe::Settings::shared().getInt("best", 0), 42);
}
