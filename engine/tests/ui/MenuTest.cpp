/*
 * Plays touches against menus on a harness page and judges them by three traces: the counter each
 * button's callback raises, the colour of a pixel on screen, and the number of touches that got
 * past the menus to a catcher layer. The fixture writes the button pictures and puts the catcher
 * on the page; each test then builds its menus, and the touch tests step a frame before the first
 * tap. The last test needs no page and checks only the positions that alignment gives the items.
 */
#include "ui/Menu.h"

#include "scene/Scene.h"
#include "testing/EngineHarness.h"
#include "testing/StageTest.h"
#include "tests/render/RenderFixture.h"
#include "ui/ImageButton.h"
#include "ui/ScrollView.h"
#include "ui/ToggleButton.h"

using qe::Color4B;
using qe::ImageButton;
using qe::Menu;
using qe::MenuItem;
using qe::Vec2;
using qe::testing::near;

namespace {

// One solid colour per button state, so a single pixel tells which picture is showing.
const Color4B kNormal{255, 0, 0, 255};
const Color4B kPressed{0, 0, 255, 255};
const Color4B kDisabled{90, 90, 90, 255};

// A handler after the menus: records the touches that reach it.
class Catcher : public qe::Layer {
public:
    static Catcher* create() { return qe::make<Catcher>(); }
    bool init() override {
        if (!Layer::init())
            return false;
        setTouchMode(qe::TouchMode::Targeted);
        setTouchPriority(100);
        setTouchEnabled(true);
        return true;
    }
    bool touchBegan(qe::Touch&, const qe::TouchEvent&) override {
        // Counts touch beginnings only, so a tap or a whole drag that gets here adds one.
        ++began;
        return true;
    }
    int began = 0;
};

class MenuTest : public qe::StageTest {
protected:
    qe::EngineHarness::Options harnessOptions() const override {
        // Reads assets_, a member of this class, so it must not be needed before the fixture is
        // fully constructed.
        return {.viewSize = {320, 320}, .assetRoot = assets_.root().string()};
    }
    void SetUp() override {
        assets_.writePicture("c/btn.png", 40, 20, kNormal);
        assets_.writePicture("c/btn_p.png", 40, 20, kPressed);
        assets_.writePicture("c/btn_d.png", 40, 20, kDisabled);
        StageTest::SetUp();
        scene_ = page();
        catcher_ = Catcher::create();
        scene_->addChild(catcher_);
        h().step();
    }

    // A button at `at` (its centre) counting its activations in `taps`.
    ImageButton* button(Vec2 at, int* taps) {
        // The callback keeps the bare pointer, so the counter must outlive every tap the button
        // can receive.
        auto* b =
            ImageButton::create("c/btn.png", "c/btn_p.png", "c/btn_d.png", [taps](MenuItem*) { ++*taps; });
        b->setPosition(at);
        return b;
    }

    qe::testing::TestAssets assets_;
    qe::Scene* scene_ = nullptr;
    Catcher* catcher_ = nullptr;
};

}  // namespace

TEST_F(MenuTest, ActivatesTheItemATouchEndsOnAndShowsItPressedMeanwhile) {
    int a = 0, b = 0;
    Menu* menu = Menu::create(button({100, 100}, &a), button({200, 100}, &b));
    scene_->addChild(menu);
    EXPECT_EQ(menu->position(), Vec2(0, 0));
    h().step();

    // The button is 40 x 20 around its centre, x 80..120 and y 90..110, so the release at (105,
    // 102) is still on it. Pressing alone must not activate it.
    h().touchDown({100, 100});
    EXPECT_EQ(a, 0);
    EXPECT_TRUE(near(h().pixelAt({100, 100}), kPressed));
    h().touchUp({105, 102});
    EXPECT_EQ(a, 1);
    EXPECT_TRUE(near(h().pixelAt({100, 100}), kNormal));

    // Dragged off every item: nothing.
    h().touchDown({100, 100});
    // The pressed look must go as soon as the finger leaves the item, while the touch is still
    // down.
    h().touchMove({100, 200});
    EXPECT_TRUE(near(h().pixelAt({100, 100}), kNormal));
    h().touchUp({100, 200});
    EXPECT_EQ(a, 1);

    // Dragged from one item onto another: the one under the finger at the end.
    h().touchDown({100, 100});
    h().touchMove({200, 100});
    h().touchUp({200, 100});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(catcher_->began, 0);  // every one of them was claimed and swallowed
}

TEST_F(MenuTest, HitTestsThroughScaleRotationAndScrollOffset) {
    struct Case {
        const char* what;
        std::function<Menu*(int*)> build;
        Vec2 hit, miss;
    };
    // Each hit and miss is picked so that ignoring the transform would give the wrong answer, or
    // lies just past the transformed edge.
    const Case cases[] = {
        {"parent scaled 2x",
         [&](int* taps) {
             auto* parent = qe::Node::create();
             parent->setPosition(100, 100);
             parent->setScale(2);
             Menu* m = Menu::create(button({10, 10}, taps));
             parent->addChild(m);
             scene_->addChild(parent);
             return m;  // the item spans 80 x 40 around (120, 120)
         },
         {155, 135},
         {165, 120}},
        {"item turned a quarter",
         [&](int* taps) {
             // The hit is 17 above the centre, inside the turned half height of 20 but outside the
             // unturned 10. The miss is 15 to the side, where only the unturned item would reach.
             ImageButton* item = button({200, 200}, taps);
             item->setRotation(90);  // 20 wide, 40 tall now
             Menu* m = Menu::create(item);
             scene_->addChild(m);
             return m;
         },
         {200, 217},
         {215, 200}},
        {"menu inside a scrolled view",
         [&](int* taps) {
             auto* view = qe::ScrollView::create({320, 200});
             view->setScrollContentSize({320, 600});
             Menu* m = Menu::create(button({100, 300}, taps));
             view->addChild(m);
             // The miss at (100, 300) is where the item would be if the offset were ignored.
             view->setContentOffset({0, -200});  // the item comes down to (100, 100)
             scene_->addChild(view);
             return m;
         },
         {100, 105},
         {100, 300}},
        {"item beyond the clipping view",
         [&](int* taps) {
             auto* view = qe::ScrollView::create({320, 200});
             view->setScrollContentSize({320, 600});
             // Both items share one counter. The first lies at y 240, above the 200-high view, so
             // a tap there must not count although the item itself is enabled and visible.
             Menu* m = Menu::create(button({100, 240}, taps), button({100, 150}, taps));
             view->addChild(m);
             scene_->addChild(view);
             return m;
         },
         {100, 150},
         {100, 240}},
    };
    for (const Case& c : cases) {
        int taps = 0;
        Menu* m = c.build(&taps);
        h().step();
        h().tap(c.miss);
        EXPECT_EQ(taps, 0) << c.what;
        // Read after the miss, which may reach the catcher; only the hit must leave the count
        // unchanged.
        const int caught = catcher_->began;
        h().tap(c.hit);
        EXPECT_EQ(taps, 1) << c.what;
        EXPECT_EQ(catcher_->began, caught) << c.what;
        // Climbs to whatever the case added to the scene, be it the menu, the scaled parent or the
        // scroll view, so nothing is left over to take the next case's touches.
        qe::Node* top = m;
        while (top->parent() != scene_)
            top = top->parent();
        top->removeFromParent();
    }
}

TEST_F(MenuTest, LeavesTouchesThatFindNoUsableItemToLaterHandlers) {
    int taps = 0;
    ImageButton* disabled = button({50, 50}, &taps);
    disabled->setEnabled(false);
    ImageButton* hidden = button({150, 50}, &taps);
    hidden->setVisible(false);
    Menu* menu = Menu::create(disabled, hidden, button({250, 50}, &taps));
    Menu* hiddenMenu = Menu::create(button({250, 250}, &taps));
    hiddenMenu->setVisible(false);
    Menu* offMenu = Menu::create(button({50, 250}, &taps));
    offMenu->setEnabled(false);
    for (Menu* m : {menu, hiddenMenu, offMenu})
        scene_->addChild(m);
    h().step();
    EXPECT_TRUE(near(h().pixelAt({50, 50}), kDisabled));

    // In order: a disabled item, a hidden item, a hidden menu, a disabled menu and a bare spot.
    // All five must reach the catcher.
    const Vec2 misses[] = {{50, 50}, {150, 50}, {250, 250}, {50, 250}, {160, 160}};
    for (Vec2 p : misses)
        h().tap(p);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(catcher_->began, 5);
    h().tap({250, 50});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(catcher_->began, 5);

    // The top item wins where two overlap.
    int under = 0, over = 0;
    // The items span x 140..180 and 150..190, so the tap at 165 is on both; the one passed later
    // wins.
    Menu* stack = Menu::create(button({160, 160}, &under), button({170, 160}, &over));
    scene_->addChild(stack);
    h().step();
    h().tap({165, 160});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
}

TEST_F(MenuTest, ToggleCyclesItsButtonsAndMemberCallbacksGetTheItem) {
    struct Page {
        void toggled(qe::Ref* sender) {
            // The cast holds only because the sender is the toggle itself, not the button showing
            // inside it.
            seen.push_back(static_cast<qe::ToggleButton*>(sender)->selectedIndex());
        }
        std::vector<int> seen;
    } page;
    auto* on = ImageButton::create("c/btn.png", "c/btn_p.png");
    auto* off = ImageButton::create("c/btn_d.png", "c/btn_p.png");
    qe::ToggleButton* toggle = qe::ToggleButton::create({on, off}, &page, &Page::toggled);
    toggle->setPosition(160, 160);
    toggle->setSelectedIndex(1);
    toggle->setSelectedIndex(7);  // ignored
    EXPECT_EQ(toggle->selectedIndex(), 1);
    scene_->addChild(Menu::create(toggle));
    h().step();
    // Grey here is just the normal picture of the second button; nothing is disabled.
    EXPECT_TRUE(near(h().pixelAt({160, 160}), kDisabled));
    h().tap({160, 160});
    h().tap({160, 160});
    h().tap({160, 160});
    // Starting from index 1, three taps give 0, 1, 0: the callback sees the index after the
    // change, and the setSelectedIndex calls above added no entry.
    EXPECT_EQ(page.seen, (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(near(h().pixelAt({160, 160}), kNormal));
    EXPECT_EQ(toggle->contentSize(), qe::Size(40, 20));
}

TEST_F(MenuTest, ACallbackMayTakeItsOwnMenuOffThePage) {
    int taps = 0;
    // Declared ahead of the item because the callback captures it by reference, and it is assigned
    // before any tap.
    Menu* menu = nullptr;
    auto* item = ImageButton::create("c/btn.png", "c/btn_p.png", "", [&](MenuItem*) {
        ++taps;
        // Runs while the menu is still handling the touch that activated the item.
        menu->removeFromParent();
    });
    item->setPosition(100, 100);
    menu = Menu::create(item);
    scene_->addChild(menu);
    h().step();
    h().tap({100, 100});
    EXPECT_EQ(taps, 1);
    h().tap({100, 100});
    EXPECT_EQ(taps, 1);
    // The first tap was swallowed by the menu; the second found it gone and went through.
    EXPECT_EQ(catcher_->began, 1);
}

TEST_F(MenuTest, AlignsItemsAroundItsOrigin) {
    int taps = 0;
    Menu* menu = Menu::create(button({0, 0}, &taps), button({0, 0}, &taps), button({0, 0}, &taps));
    // The 80 runs from 40 down to -40, so the first centre is 40 - 10 = 30 and the next ones
    // follow 20 + 10 = 30 apart.
    menu->alignItemsVertically(10);  // three 20-high items: 80 high in all
    auto items = menu->items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->position(), Vec2(0, 30));
    EXPECT_EQ(items[1]->position(), Vec2(0, 0));
    EXPECT_EQ(items[2]->position(), Vec2(0, -30));
    // The first centre is -80 + 20 = -60, with steps of 40 + 20 = 60. The y of 0 shows that the
    // earlier column is replaced, not added to.
    menu->alignItemsHorizontally(20);  // three 40-wide items: 160 wide
    EXPECT_EQ(items[0]->position(), Vec2(-60, 0));
    EXPECT_EQ(items[2]->position(), Vec2(60, 0));
}
