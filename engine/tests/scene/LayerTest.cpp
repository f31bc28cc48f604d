// Touch- and key-enabled layers: registered only while on stage, in the order their
// priorities give, re-registered when their settings change.
#include "scene/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/Touch.h"
#include "support/EngineFixture.h"

namespace qe {
namespace {

using Journal = std::vector<std::string>;

// Claims touches inside its own rectangle (all touches when it has no size).
class Pad : public Layer {
public:
    // The journal is kept by pointer, so it must outlive the pad. Touch mode, priority and
    // enabling are set before the pad has a parent, so they are plain settings until addChild()
    // puts it on stage.
    static Pad* create(std::string name, Journal& journal, int priority, Rect area = {}) {
        auto* pad = make<Pad>();
        pad->name_ = std::move(name);
        pad->journal_ = &journal;
        pad->area_ = area;
        pad->setTouchMode(TouchMode::Targeted);
        pad->setTouchPriority(priority);
        pad->setTouchEnabled(true);
        return pad;
    }
    bool touchBegan(Touch& touch, const TouchEvent&) override {
        // A width of 0 switches the rectangle test off, so a pad made without an area claims each
        // touch that reaches it. A refused touch leaves no journal entry and goes on to the next
        // layer.
        if (area_.size.width > 0 && !area_.contains(touch.location()))
            return false;
        journal_->push_back(name_);
        return true;
    }
    void keyBackClicked() override { journal_->push_back(name_ + " back"); }

private:
    std::string name_;
    Journal* journal_ = nullptr;
    Rect area_;
};

class LayerTest : public testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        page_ = startPage();
    }
    // A tap at a world point (y up).
    void tapAt(Vec2 world) {
        // The director takes view points, with y counted down from the top. With a window 1136
        // high, world y 120 becomes view y 1016.
        const Vec2 view(world.x, director().winSize().height - world.y);
        director().dispatchTouchBegan(1, view);
        director().dispatchTouchEnded(1, view);
        h().step(0);
    }
    Scene* page_ = nullptr;
    Journal journal_;
};

// Lower priority numbers are asked first: menu (-128), cover (0), tile (1). The point (120, 120)
// lies outside the menu, so the cover claims it before the tile is asked. The point (50, 1050)
// lies in the menu's rectangle, so the menu takes it ahead of the cover.
TEST_F(LayerTest, PauseCoverBlocksTilesButNotTheMenusAboveIt) {
    page_->addChild(Pad::create("tile", journal_, 1, {100, 100, 50, 50}));
    page_->addChild(Pad::create("menu", journal_, -128, {0, 1000, 100, 100}));
    tapAt({120, 120});
    EXPECT_EQ(journal_, (Journal{"tile"}));
    page_->addChild(Pad::create("cover", journal_, 0));
    journal_.clear();
    tapAt({120, 120});
    tapAt({50, 1050});
    EXPECT_EQ(journal_, (Journal{"cover", "menu"}));
}

TEST_F(LayerTest, RegisteredOnlyWhileOnStage) {
    auto& dispatcher = director().touchDispatcher();
    Pad* pad = Pad::create("pad", journal_, 0);
    // This reference keeps the pad alive after removeFromParent(), so the pointer can still be
    // looked up in the dispatcher.
    RefPtr<Pad> keep(pad);
    EXPECT_FALSE(dispatcher.contains(pad));
    page_->addChild(pad);
    EXPECT_TRUE(dispatcher.contains(pad));
    pad->removeFromParent();
    EXPECT_FALSE(dispatcher.contains(pad));
    tapAt({5, 5});
    EXPECT_TRUE(journal_.empty());
}

TEST_F(LayerTest, ChangingPriorityOnStageReordersTheLayer) {
    Pad* a = Pad::create("a", journal_, 0);
    // With swallowing off, one tap reaches both pads, and the journal shows the order in which
    // they were asked.
    a->setSwallowsTouches(false);
    Pad* b = Pad::create("b", journal_, 5);
    b->setSwallowsTouches(false);
    page_->addChild(a);
    page_->addChild(b);
    tapAt({1, 1});
    // Priority 10 puts a behind b, which has 5, so the second tap is written as b, a.
    a->setTouchPriority(10);
    tapAt({1, 1});
    EXPECT_EQ(journal_, (Journal{"a", "b", "b", "a"}));
}

TEST_F(LayerTest, DisablingTouchesOnStageUnregisters) {
    Pad* pad = Pad::create("pad", journal_, 0);
    page_->addChild(pad);
    pad->setTouchEnabled(false);
    tapAt({1, 1});
    pad->setTouchEnabled(true);
    tapAt({1, 1});
    // One entry for two taps: the first fell while the pad was disabled, the second after it was
    // registered again.
    EXPECT_EQ(journal_, (Journal{"pad"}));
}

TEST_F(LayerTest, KeysReachKeyEnabledLayersOnStageOnly) {
    Pad* on = Pad::create("on", journal_, 0);
    Pad* off = Pad::create("off", journal_, 0);
    Pad* loose = Pad::create("loose", journal_, 0);
    on->setKeypadEnabled(true);
    // Enabled for keys but never added to the page, so neither back key may reach it.
    loose->setKeypadEnabled(true);
    page_->addChild(on);
    page_->addChild(off);
    director().dispatchKeyBack();
    h().step(0);
    off->setKeypadEnabled(true);  // takes effect at once on stage
    on->removeFromParent();
    director().dispatchKeyBack();
    h().step(0);
    EXPECT_EQ(journal_, (Journal{"on back", "off back"}));
}

TEST_F(LayerTest, LayerRemovingItselfFromItsTouchHandlerIsSafe) {
    struct SelfRemover : Layer {
        static SelfRemover* create() { return make<SelfRemover>(); }
        bool touchBegan(Touch&, const TouchEvent&) override {
            // This drops the page's hold on the layer in the middle of the layer's own call.
            removeFromParent(true);
            // Still alive here: the dispatcher holds the layer during the call.
            touched = getChildByTag(1) != nullptr;
            return true;
        }
        bool touched = false;
    };
    auto* layer = SelfRemover::create();
    layer->addChild(Node::create(), 0, 1);
    layer->setTouchMode(TouchMode::Targeted);
    layer->setTouchEnabled(true);
    page_->addChild(layer);
    tapAt({1, 1});
    h().step(0);
    EXPECT_TRUE(page_->children().empty());
}

}  // namespace
}  // namespace qe
