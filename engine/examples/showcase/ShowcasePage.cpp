/*
 * Builds a page of sample nodes and runs a repeating action on each node collected in animated_.
 * init() installs the pictures before the sprites, panel and buttons that use them are created,
 * and starts the actions last, once animated_ is filled and the clock label exists. From then on
 * tick() keeps the clock label up to date, and the button callback stops or restarts the actions
 * and the tick together.
 */
#include "showcase/ShowcasePage.h"

#include <cstdio>
#include <cstdlib>

#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/JumpTo.h"
#include "actions/MoveBy.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "core/Director.h"
#include "platform/Application.h"
#include "platform/HostServices.h"
#include "platform/Language.h"
#include "scene/ColorLayer.h"
#include "scene/Scene.h"
#include "showcase/ShowcasePictures.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/NineSlice.h"
#include "ui/ScrollView.h"
#include "ui/Sprite.h"

namespace qe {

namespace {

// Fonts by the names the asset tree maps (see asset-aliases.txt); a missing one falls back.
constexpr const char* kTitleFont = "fonts/Copperplate.ttf";
constexpr const char* kTextFont = "Arial";
constexpr const char* kCjkFont = "fonts/fallback-cjk.ttf";

const Color3B kInk{70, 60, 45};
const char* const kButtonTitles[3] = {"Play", "Still", "Move"};

}  // namespace

Scene* ShowcasePage::scene() {
    Scene* scene = Scene::create();
    // If the page cannot be created, the caller still gets a scene, with nothing in it.
    if (ShowcasePage* page = create())
        scene->addChild(page);
    return scene;
}

ShowcasePage* ShowcasePage::create() {
    return make<ShowcasePage>();
}

bool ShowcasePage::init() {
    if (!Layer::init())
        return false;
    setGameClass("ShowcasePage");
    setKeypadEnabled(true);
    ShowcasePictures::install();
    addHeader();
    addSprites();
    addTextPanel();
    addMenu();
    addScrollView();
    startAnimations();
    return true;
}

void ShowcasePage::addHeader() {
    const Size win = Director::shared().winSize();
    ColorLayer* band = ColorLayer::create(Color4B(209, 206, 195, 255), win.width, 130);
    band->setPosition(0, win.height - 130);
    // z -1 draws the band before the page's other children, so the title and the facts line show
    // on top of it.
    addChild(band, -1);

    Label* title = Label::create("Quorble engine", kTitleFont, 44);
    title->setColor(kInk);
    title->setPosition(win.width / 2, win.height - 58);
    addChild(title);

    // The language the host set and the first random draw: --lang and --seed show here.
    Application* app = Application::shared();
    const char* language = app ? languageCode(app->currentLanguage()) : "?";
    Label* facts = Label::create(
        std::string("Language: ") + language + "   First draw: " + std::to_string(lrand48() % 100000),
        kTextFont, 20);
    facts->setName("facts");
    facts->setColor(kInk);
    facts->setPosition(win.width / 2, win.height - 108);
    addChild(facts);

    const Color4B colours[] = {
        {214, 69, 65, 255}, {80, 160, 90, 255}, {60, 110, 200, 255}, {240, 180, 40, 255}};
    for (int i = 0; i < 4; ++i) {
        ColorLayer* swatch = ColorLayer::create(colours[i], 56, 56);
        swatch->setName("swatch" + std::to_string(i));
        swatch->setAnchorPoint(Vec2(0.5f, 0.5f));
        swatch->setPosition(70 + 140 * i, win.height - 200);
        addChild(swatch);
        // The order of adding decides the action each node gets in startAnimations(): the swatches
        // take places 0 to 3, the balls 4 to 7 and the star 8. Adding a node in between shifts the
        // actions of all that follow.
        animated_.push_back(swatch);
    }
}

void ShowcasePage::addSprites() {
    const float y = Director::shared().winSize().height - 310;
    const Color3B tints[] = {{214, 69, 65}, {80, 160, 90}, {60, 110, 200}, {150, 90, 180}};
    for (int i = 0; i < 4; ++i) {
        Sprite* ball = Sprite::create(ShowcasePictures::kBall);
        ball->setName("ball" + std::to_string(i));
        ball->setColor(tints[i]);
        // The balls stand at x 80, 200, 320 and 440; the star at 560 continues the same step of
        // 120.
        ball->setPosition(80 + 120 * i, y);
        addChild(ball);
        animated_.push_back(ball);
    }
    Sprite* star = Sprite::create(ShowcasePictures::kStar);
    star->setName("star");
    star->setPosition(560, y);
    addChild(star);
    animated_.push_back(star);
}

void ShowcasePage::addTextPanel() {
    const Size win = Director::shared().winSize();
    NineSlice* panel = NineSlice::create(ShowcasePictures::kPanel);
    panel->setContentSize(Size(580, 250));
    panel->setPosition(win.width / 2, 640);
    addChild(panel);

    // Both text boxes are 530 wide, 50 less than the panel, so wrapped lines keep clear of its
    // border.
    Label* english = Label::create(
        "Labels wrap inside their box: the quick brown fox jumps over the lazy dog, and keeps going.",
        kTextFont, 26, Size(530, 110), TextHAlign::Left, TextVAlign::Top);
    english->setColor(kInk);
    english->setPosition(win.width / 2, 695);
    addChild(english);

    // This text has no spaces, so it can wrap only if the label breaks lines between characters.
    Label* chinese = Label::create("中文在字与字之间换行：敏捷的棕色狐狸跳过了那只懒狗，然后继续向前跑。",
                                   kCjkFont, 26, Size(530, 100), TextHAlign::Left, TextVAlign::Top);
    chinese->setColor(Color3B(150, 60, 40));
    chinese->setPosition(win.width / 2, 580);
    addChild(chinese);
}

void ShowcasePage::addMenu() {
    std::vector<MenuItem*> items;
    for (int i = 0; i < 3; ++i) {
        ImageButton* button =
            ImageButton::create(ShowcasePictures::button(i, false), ShowcasePictures::button(i, true), this,
                                &ShowcasePage::buttonTapped);
        // The tag is the index into kButtonTitles that buttonTapped() reads back.
        button->setTag(i);
        button->setPosition(120 + 200 * i, 455);
        Label* title = Label::create(kButtonTitles[i], kTextFont, 30);
        // As a child of the button, the title is placed in the button's own coordinates; half the
        // content size is its middle.
        title->setPosition(button->contentSize().width / 2, button->contentSize().height / 2);
        button->addChild(title, 1);
        items.push_back(button);
    }
    Menu* menu = Menu::createWithItems(items);
    // With the menu at the origin, the button positions above are page positions too.
    menu->setPosition(0, 0);
    addChild(menu);

    // tick() and setStatus() use these two labels without a null check, so they must exist before
    // the tick is scheduled or a button is tapped.
    status_ = Label::create("Tapped: nothing", kTextFont, 24);
    status_->setColor(kInk);
    status_->setPosition(170, 375);
    addChild(status_);
    clock_ = Label::create("Game time 0.0 s", kTextFont, 24);
    clock_->setColor(kInk);
    clock_->setPosition(470, 375);
    addChild(clock_);
}

void ShowcasePage::addScrollView() {
    constexpr int kRows = 12;
    constexpr float kRowHeight = 50;
    ScrollView* scroll = ScrollView::create(Size(560, 280));
    scroll->setName("rows");
    scroll->setDirection(ScrollDirection::Vertical);
    scroll->setPosition(40, 50);
    // Twelve rows of 50 make 600 points of content in a view 280 high, which leaves 320 to scroll.
    scroll->setScrollContentSize(Size(560, kRows * kRowHeight));
    // y grows upwards, so the rows are placed from the top down: i = 0, "Row 1", lies at (12 - 1 -
    // 0) * 50 = 550 and "Row 12" at 0.
    for (int i = 0; i < kRows; ++i) {
        const std::uint8_t shade = i % 2 ? 236 : 222;
        ColorLayer* row = ColorLayer::create(Color4B(shade, shade - 6, shade - 20, 255), 560, kRowHeight);
        // Row 1 at the top of the content.
        row->setPosition(0, (kRows - 1 - i) * kRowHeight);
        Label* text = Label::create("Row " + std::to_string(i + 1), kTextFont, 24);
        text->setColor(kInk);
        text->setPosition(280, kRowHeight / 2);
        row->addChild(text);
        scroll->addChild(row);
    }
    // Show the top rows first.
    scroll->setContentOffset(scroll->minContainerOffset());
    addChild(scroll);
}

void ShowcasePage::startAnimations() {
    // "Move" can be tapped while everything is running; without this guard each node would get a
    // second action on top of its first.
    if (animating_)
        return;
    animating_ = true;
    for (std::size_t i = 0; i < animated_.size(); ++i) {
        Node* n = animated_[i];
        Action* action = nullptr;
        // The place in animated_ picks one of five actions. The swatches move, rotate, scale and
        // fade; the first ball, at 4, jumps, and the second, at 5, starts over with the move.
        switch (i % 5) {
            case 0:
                // The two moves cancel out, so repeating them does not make the node drift.
                action = RepeatForever::create(
                    Sequence::create(MoveBy::create(0.8f, Vec2(30, 0)), MoveBy::create(0.8f, Vec2(-30, 0))));
                break;
            case 1:
                action = RepeatForever::create(RotateBy::create(2.0f, 360));
                break;
            case 2:
                // ScaleTo takes absolute scales, so each round ends at 1.0 and the growth does not
                // add up.
                action = RepeatForever::create(
                    Sequence::create(ScaleTo::create(0.6f, 1.3f), ScaleTo::create(0.6f, 1.0f)));
                break;
            case 3:
                action = RepeatForever::create(Sequence::create(FadeOut::create(0.9f), FadeIn::create(0.9f)));
                break;
            default:
                // The target is the node's position at this moment, so it hops on the spot, twice
                // in 1.2 s and 40 points high.
                action = RepeatForever::create(JumpTo::create(1.2f, n->position(), 40, 2));
                break;
        }
        n->runAction(action);
    }
    schedule(&ShowcasePage::tick);
}

void ShowcasePage::stopAnimations() {
    if (!animating_)
        return;
    animating_ = false;
    for (Node* n : animated_)
        n->stopAllActions();
    // The clock stops along with the actions. gameTime_ is kept, so "Move" continues from the time
    // shown.
    unschedule(&ShowcasePage::tick);
}

// Adds up the frame times and shows them in tenths of a second. The 1e-6 makes up for rounding in
// the sum: a product of 2.9999999 counts as 3 instead of being cut down to 2.
void ShowcasePage::tick(float dt) {
    gameTime_ += dt;
    // The label is rendered again only when the tenth shown changes.
    const int tenths = static_cast<int>(gameTime_ * 10 + 1e-6);
    // shownTenths_ starts at -1, which no real time gives, so the first tick writes the label.
    if (tenths == shownTenths_)
        return;
    shownTenths_ = tenths;
    char text[48];
    // Whole seconds and tenths come from one integer: 127 shows as "12.7 s".
    std::snprintf(text, sizeof text, "Game time %d.%d s", tenths / 10, tenths % 10);
    clock_->setString(text);
}

void ShowcasePage::buttonTapped(MenuItem* item) {
    const int index = item->tag();
    // Keeps a foreign tag from reading outside the three titles.
    if (index < 0 || index > 2)
        return;
    setStatus(std::string("Tapped: ") + kButtonTitles[index]);
    // "Play", index 0, changes just the status line; "Still" is 1 and "Move" is 2.
    if (index == 1)
        stopAnimations();
    if (index == 2)
        startAnimations();
}

void ShowcasePage::setStatus(const std::string& text) {
    status_->setString(text);
    // Logs the same text as the label shows, so a run without a screen can be followed too.
    log("showcase: %s", text.c_str());
}

void ShowcasePage::keyBackClicked() {
    log("showcase: back key, leaving");
    HostServices::shared().leaveApp();
}

void ShowcasePage::keyMenuClicked() {
    setStatus("Menu key");
}

}  // namespace qe
