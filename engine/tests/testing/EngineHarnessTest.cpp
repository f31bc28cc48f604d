/*
 * Tests the engine harness through a page that writes down every touch, key and tick it receives.
 * The fixture puts that page on stage; a test then drives time and input through `h()` and
 * compares the page's records, pixels or the recorders' call lists. The page ticks every 0.02
 * seconds of game time, so tick counts serve as an independent measure of how much time has run.
 * The tests at the end build harnesses directly, because one can exist at a time and its
 * construction and destruction are what they check.
 */
#include "testing/EngineHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "actions/MoveTo.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "core/Director.h"
#include "input/Touch.h"
#include "platform/Application.h"
#include "platform/FileUtils.h"
#include "platform/HostServices.h"
#include "platform/RecordingHostServices.h"
#include "platform/Settings.h"
#include "plugin/AnalyticsPlugin.h"
#include "plugin/PluginRegistry.h"
#include "plugin/RecordingAnalyticsPlugin.h"
#include "scene/ColorLayer.h"
#include "scene/FadeTransition.h"
#include "scene/Scene.h"
#include "testing/HarnessTest.h"

namespace fs = std::filesystem;

namespace {

// A page that records what reaches it: touches (world and view), keys, and its ticks.
class ProbePage : public qe::Layer {
public:
    static ProbePage* create() { return qe::make<ProbePage>(); }
    bool init() override {
        if (!Layer::init())
            return false;
        // Targeted mode delivers touches one at a time to the layer that claims them, matching the
        // single-touch handlers below.
        setTouchMode(qe::TouchMode::Targeted);
        setTouchEnabled(true);
        setKeypadEnabled(true);
        // Fifty ticks make one second; the expected counts in the tests follow from this interval.
        schedule(
            "tick", [this](float) { ++ticks; }, 0.02f);
        return true;
    }
    bool touchBegan(qe::Touch& t, const qe::TouchEvent&) override {
        events.push_back("began " + at(t.location()) + " view " + at(t.locationInView()));
        // Claims the touch. Without this the moves and the end of the same touch would not be
        // delivered here.
        return true;
    }
    void touchMoved(qe::Touch& t, const qe::TouchEvent&) override {
        events.push_back("moved " + at(t.location()));
    }
    void touchEnded(qe::Touch& t, const qe::TouchEvent&) override {
        events.push_back("ended " + at(t.location()));
    }
    void keyBackClicked() override { events.push_back("back"); }
    void keyMenuClicked() override { events.push_back("menu"); }
    void keyBackspaceClicked() override { events.push_back("backspace"); }
    void keyEnterClicked() override { events.push_back("enter"); }
    void keySpaceClicked() override { events.push_back("space"); }
    void keyLeftClicked() override { events.push_back("left"); }
    void keyRightClicked() override { events.push_back("right"); }
    void keyTyped(char ch) override { events.push_back(std::string("typed ") + ch); }

    // Cuts the fraction off rather than rounding, so 19.99 would be written as 19; the tests use
    // whole coordinates.
    static std::string at(qe::Vec2 p) {
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }

    int ticks = 0;
    std::vector<std::string> events;
};

class EngineHarnessTest : public qe::HarnessTest {
protected:
    void SetUp() override {
        // Must come first: it prepares the harness that `h()` returns and that the scene below
        // needs.
        HarnessTest::SetUp();
        qe::Scene* scene = qe::Scene::create();
        page_ = ProbePage::create();
        scene->addChild(page_);
        h().runScene(scene);
    }
    // Adds a coloured square of `side` points with its lower-left corner at `at`.
    qe::ColorLayer* square(qe::Vec2 at, float side, int z = 0) {
        auto* layer = qe::ColorLayer::create(qe::Color4B(200, 10, 10, 255), side, side);
        layer->setPosition(at);
        page_->addChild(layer, z);
        return layer;
    }

    ProbePage* page_ = nullptr;
};

TEST_F(EngineHarnessTest, AdvanceRunsExactlyTheGameTimeAsked) {
    const int before = page_->ticks;
    h().advance(1.0);
    // 1.0 / 0.02 = 50 ticks, and the 0.1 seconds that follow add 5 more, without any loss to frame
    // rounding.
    EXPECT_EQ(page_->ticks - before, 50);
    h().advance(0.1);  // not a whole number of frames
    EXPECT_EQ(page_->ticks - before, 55);

    auto* box = square({0, 0}, 10);
    box->runAction(qe::MoveTo::create(0.5f, qe::Vec2(100, 0)));
    // Just short of the move's half second, so the box is close to its target but not there; the
    // next 0.01 completes it exactly.
    h().advance(0.49);
    EXPECT_LT(box->position().x, 100);
    h().advance(0.01);
    EXPECT_FLOAT_EQ(box->position().x, 100);
    // Frames inside an advance are not drawn, but its last one is.
    EXPECT_EQ(h().pixelAt({105, 5}), qe::Color4B(200, 10, 10, 255));
    EXPECT_NE(h().pixelAt({5, 5}), qe::Color4B(200, 10, 10, 255));
}

TEST_F(EngineHarnessTest, AdvanceUntilStopsAtTheFrameTheConditionHolds) {
    auto* box = square({0, 0}, 10);
    box->runAction(qe::MoveTo::create(0.5f, qe::Vec2(100, 0)));
    const int before = page_->ticks;
    EXPECT_TRUE(h().advanceUntil([&] { return box->position().x >= 100; }, 2.0));
    // Half a second is 25 ticks. One tick of slack allows for the frame on which the condition is
    // first seen to hold.
    EXPECT_NEAR(page_->ticks - before, 25, 1);  // half a second, not the two allowed
    EXPECT_EQ(h().pixelAt({105, 5}), qe::Color4B(200, 10, 10, 255));

    const int again = page_->ticks;
    // A condition that never holds gives false once the limit has run in full: 0.1 / 0.02 = 5
    // ticks.
    EXPECT_FALSE(h().advanceUntil([] { return false; }, 0.1));
    EXPECT_EQ(page_->ticks - again, 5);
    // The search goes by C++ type, so the page, another kind of layer, is not listed.
    EXPECT_EQ(h().findAllOf<qe::ColorLayer>(), (std::vector<qe::ColorLayer*>{box}));
}

TEST_F(EngineHarnessTest, ClockCountsFromTheFirstPageAndInputTakesAFrame) {
    // The fixture has already put a page on stage, yet no game time has been counted.
    EXPECT_EQ(h().now(), 0);
    h().tap({10, 10});  // down, a frame, up, a frame
    EXPECT_NEAR(h().now(), 2 * qe::EngineHarness::kFrame, 1e-6);
    // Takes a moment on the clock, not a duration, so the tap's two frames count towards the half
    // second.
    h().advanceTo(0.5);
    EXPECT_NEAR(h().now(), 0.5, 1e-6);
    h().advanceTo(0.25);  // the past: nothing runs
    EXPECT_NEAR(h().now(), 0.5, 1e-6);
    const int before = page_->ticks;
    h().advanceTo(1.5);
    // From 0.5 to 1.5 is one second, hence 50 ticks.
    EXPECT_EQ(page_->ticks - before, 50);
}

TEST(EngineHarnessInputFrameTest, InstantInputLeavesTheClockToTheTest) {
    // With an input frame of zero, input is delivered without moving the clock. The harness is a
    // local one because the fixture's is built with its own options.
    qe::EngineHarness h({.inputFrame = 0});
    h.runScene(qe::Scene::create());
    h.tap({10, 10});
    h.touchDown({20, 20});
    h.touchMove({30, 20});
    h.touchUp({30, 20});
    h.key("back");
    EXPECT_EQ(h.now(), 0);
    h.advance(0.3);
    EXPECT_NEAR(h.now(), 0.3, 1e-6);
}

TEST_F(EngineHarnessTest, TouchesArriveInWorldAndViewCoordinates) {
    h().tap({100, 200});
    h().drag({0, 0}, {30, 60}, 0.05f);
    // View coordinates count y from the top of a stage 1136 high, so 200 becomes 1136 - 200 = 936.
    // The drag arrives as three equal moves of (10, 20), and the touch ends at the last of them.
    EXPECT_EQ(page_->events, (std::vector<std::string>{"began 100,200 view 100,936", "ended 100,200",
                                                       "began 0,0 view 0,1136", "moved 10,20", "moved 20,40",
                                                       "moved 30,60", "ended 30,60"}));
}

TEST_F(EngineHarnessTest, InputWaitsForTheNextPageToArrive) {
    qe::Scene* next = qe::Scene::create();
    ProbePage* page2 = ProbePage::create();
    next->addChild(page2);
    // The fade takes half a second, and no frames are run for it here; the tap has to let it
    // finish first.
    qe::Director::shared().pushScene(qe::FadeTransition::create(0.5f, next, qe::Color3B(209, 206, 195)));
    h().tap({10, 10});  // a player taps as soon as the fade has ended, not into it
    h().key("menu");
    EXPECT_EQ(page2->events, (std::vector<std::string>{"began 10,10 view 10,1126", "ended 10,10", "menu"}));
    // The page being left must not receive the input either.
    EXPECT_TRUE(page_->events.empty());
}

TEST_F(EngineHarnessTest, KeysReachTheKeypadLayer) {
    h().key("back");
    h().key("menu");
    h().key("backspace");
    h().key("enter");
    h().key("space");
    h().key("left");
    h().key("right");
    // Taken after the single keys, so the difference counts only the frames run by the typing.
    const auto frames = qe::Director::shared().frameCount();
    h().typeKeys("Go1");
    EXPECT_EQ(page_->events, (std::vector<std::string>{"back", "menu", "backspace", "enter", "space", "left",
                                                       "right", "typed G", "typed o", "typed 1"}));
    EXPECT_EQ(qe::Director::shared().frameCount() - frames, 3u);  // one frame after each character
    // Scripts use `keys` for typed text and `key` for a named key; the last event shows that the
    // named one came after the letters.
    EXPECT_TRUE(h().runScript("keys ab\nkey backspace\n"));
    EXPECT_EQ(page_->events.back(), "backspace");
}

// Losing the focus stops the frames, so no tick runs however long the script waits;
// gaining it starts them again. A host's own handler replaces that.
TEST_F(EngineHarnessTest, FocusLossStopsTheTicksUntilTheFocusComesBack) {
    h().advance(0.5);
    const int before = page_->ticks;
    // Makes sure the page was ticking before, so that an unchanged count later means something.
    ASSERT_GT(before, 0);
    // The script's second of waiting would otherwise bring 50 ticks.
    EXPECT_TRUE(h().runScript("focus lost\nwait 1\n"));
    EXPECT_EQ(page_->ticks, before);
    h().focus(true);
    h().advance(0.5);
    EXPECT_GT(page_->ticks, before);

    std::vector<bool> told;
    h().driver().setFocusHandler([&told](bool gained) { told.push_back(gained); });
    EXPECT_TRUE(h().runScript("focus lost\nfocus gained\n"));
    // The handler is told false for the loss and true for the gain, in script order.
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

TEST_F(EngineHarnessTest, FindsShownNodesInDrawingOrderAndTapsTheirCentre) {
    auto* front = square({300, 300}, 40, 2);
    auto* back = square({100, 100}, 20, -1);
    auto* hidden = square({500, 500}, 20);
    hidden->setVisible(false);
    h().step();

    // The back square was added later but has the lower z, so it comes first. The hidden one has
    // the same class and is still left out.
    EXPECT_EQ(h().findAll("class=ColorLayer"), (std::vector<qe::Node*>{back, front}));
    EXPECT_EQ(h().find("class=ColorLayer#1"), front);
    // The number after # counts from zero among the shown matches, so with two squares #2 finds
    // nothing.
    EXPECT_EQ(h().find("class=ColorLayer#2"), nullptr);
    EXPECT_EQ(h().find<qe::ColorLayer>("class=ProbePage"), nullptr);  // found, but not a ColorLayer
    EXPECT_EQ(h().find("class=ProbePage"), page_);                    // the game class comes from the type

    ASSERT_TRUE(h().tapNode("class=ColorLayer#1"));
    // The square starts at 300 and is 40 wide, so its centre is 300 + 20 = 320; in view
    // coordinates y is 1136 - 320 = 816.
    EXPECT_EQ(page_->events[0], "began 320,320 view 320,816");
    EXPECT_FALSE(h().tapNode("class=Nothing"));
    EXPECT_TRUE(h().log().contains("no shown node matches class=Nothing"));
    // A node given by pointer must be shown as well; being in the tree is not enough.
    EXPECT_FALSE(h().tapNode(hidden));
}

TEST_F(EngineHarnessTest, ScriptsPlayThroughTheSameRunner) {
    square({300, 300}, 40);
    EXPECT_TRUE(h().runScript("tapnode class=ColorLayer\nkey menu\n"));
    EXPECT_EQ(page_->events,
              (std::vector<std::string>{"began 320,320 view 320,816", "ended 320,320", "menu"}));
    EXPECT_FALSE(h().runScript("frobnicate\n"));
    // Lines are counted from 1, and the message repeats the unknown word.
    EXPECT_TRUE(h().log().contains("script line 1: unknown command \"frobnicate\""));
}

TEST_F(EngineHarnessTest, PixelsAndScreenshotsShowTheStageAsItIsNow) {
    square({0, 0}, 50);
    h().step();
    const qe::Color4B inside = h().pixelAt({25, 25});
    EXPECT_EQ(inside, qe::Color4B(200, 10, 10, 255));
    // Written to the harness's own directory, which is removed together with the harness.
    const std::string png = h().writableDir() + "shot.png";
    ASSERT_TRUE(h().screenshot(png));
    EXPECT_GT(fs::file_size(png), 0u);
}

TEST_F(EngineHarnessTest, RecordersCaptureSoundHostAndPlugins) {
    qe::AudioEngine::shared().playEffect("c/music/spl_btn.mp3");
    qe::HostServices::shared().openAppMarket("market://details?id=q");
    // Ties the recorder to the plugin's name; it has to come before `load()`, which then returns
    // this recorder.
    h().providePlugin<qe::RecordingAnalyticsPlugin>("AnalyticsUmeng");
    auto* analytics = dynamic_cast<qe::AnalyticsPlugin*>(qe::PluginRegistry::shared().load("AnalyticsUmeng"));
    ASSERT_NE(analytics, nullptr);
    analytics->startSession("key");

    EXPECT_EQ(h().audio().calls().back(), "playEffect c/music/spl_btn.mp3");
    // The whole list is compared, so the market call must be the only thing asked of the host.
    EXPECT_EQ(h().host().calls(), (std::vector<std::string>{"openAppMarket market://details?id=q"}));
    EXPECT_EQ(h().pluginCalls("AnalyticsUmeng"), (std::vector<std::string>{"startSession key"}));
    // A plugin that was never provided gives an empty list, not an error.
    EXPECT_TRUE(h().pluginCalls("AdsAdmob").empty());
}

TEST(EngineHarnessLifetimeTest, EachHarnessGetsAFreshDirectoryEngineAndSeed) {
    std::string dir;
    long first = 0;
    {
        qe::EngineHarness h({.language = qe::Language::Chinese, .seed = 42});
        dir = h.writableDir();
        EXPECT_EQ(qe::Application::languageOverride(), qe::Language::Chinese);
        qe::Settings::shared().setInt("SPELL_KEY_TEST", 3);
        // Flushing writes the settings to disk, so the file is there for the destructor to remove.
        ASSERT_TRUE(qe::Settings::shared().flush());
        EXPECT_TRUE(fs::exists(dir + "settings.xml"));
        // The first number drawn after seeding; the second harness with the same seed must produce
        // it again.
        first = lrand48();
        h.providePlugin<qe::RecordingAnalyticsPlugin>("AnalyticsUmeng");
        qe::PluginRegistry::shared().load("AnalyticsUmeng");
        qe::Director::shared().runWithScene(qe::Scene::create());
        h.step();
    }
    // The harness ended with the block above, so its directory, running scene and loaded plugin
    // must all be gone.
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_EQ(qe::Director::shared().runningScene(), nullptr);
    EXPECT_EQ(qe::PluginRegistry::shared().find("AnalyticsUmeng"), nullptr);

    qe::EngineHarness again({.seed = 42});
    EXPECT_NE(again.writableDir(), dir);
    EXPECT_EQ(qe::Settings::shared().getInt("SPELL_KEY_TEST"), 0);  // nothing carried over
    EXPECT_EQ(lrand48(), first);
    // The second harness names no language, so the earlier Chinese must have given way to the
    // default, English.
    EXPECT_EQ(qe::Application::languageOverride(), qe::Language::English);
}

TEST(EngineHarnessLifetimeTest, ASecondHarnessIsRefusedAndTheFirstKeepsItsServices) {
    qe::EngineHarness first;
    // The constructor throws before a second harness exists. The checks below show that the
    // attempt did not redirect the log or the writable path of the first.
    EXPECT_THROW(qe::EngineHarness second, std::logic_error);
    qe::log("still mine");
    EXPECT_TRUE(first.log().contains("still mine"));
    EXPECT_TRUE(fs::is_directory(first.writableDir()));
    EXPECT_EQ(qe::FileUtils::shared().writablePath(), first.writableDir());
}

TEST(EngineHarnessLifetimeTest, ItsDirectoryIsItsOwnAndNeverTheSystemTemporaryOne) {
    std::string dir;
    {
        qe::EngineHarness h;
        dir = h.writableDir();
        // Both paths are resolved before comparing, so a symbolic link or a trailing difference in
        // spelling cannot hide that they are the same directory.
        EXPECT_NE(fs::weakly_canonical(dir), fs::weakly_canonical(fs::temp_directory_path()));
        EXPECT_TRUE(fs::is_empty(dir));
    }
    EXPECT_FALSE(fs::exists(dir));
    // Removing the harness's directory must not take the shared temporary directory with it.
    EXPECT_TRUE(fs::is_directory(fs::temp_directory_path()));
}

}  // namespace
