/*
 * Tests how a running scene is described and operated by tools: the JSON dump of the node tree,
 * finding nodes by selector, typing through letter tiles, and choosing where to tap. The fixture
 * runs a scene holding one layer, page_; a test adds nodes to it, calls h().step(), then asks the
 * harness or NodeInspector about the result. Taps go through the harness and are observed by what
 * the buttons' handlers record. Registered tile kinds are shared state outside the fixture, so the
 * test that adds one also removes it.
 */
#include "devtools/NodeInspector.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <sstream>
#include <string>

#include "actions/MoveBy.h"
#include "actions/ScaleTo.h"
#include "devtools/TileKinds.h"
#include "scene/ColorLayer.h"
#include "scene/Scene.h"
#include "testing/HarnessTest.h"
#include "ui/ControlButton.h"
#include "ui/ImageButton.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/ScrollView.h"
#include "ui/Sprite.h"

namespace demo {
// A game class in a namespace of its own: the dump keeps the namespace.
class Tile : public qe::Sprite {
public:
    static Tile* create() { return qe::make<Tile>(); }
};
}  // namespace demo

namespace {

// Lives in the unnamed namespace, unlike demo::Tile; its game class is expected as plain
// "ProbeSprite", with no namespace in front.
class ProbeSprite : public qe::Sprite {
public:
    static ProbeSprite* create() { return qe::make<ProbeSprite>(); }
};

// The check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
// After a failed parse the caller still gets `root` and its own checks run on that.
Json::Value parse(const std::string& text) {
    Json::Value root;
    std::istringstream in(text);
    Json::CharReaderBuilder builder;
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(builder, in, &root, &errors)) << errors;
    return root;
}

// The first node of the dump (depth first) whose `key` equals `value`.
Json::Value findIn(const Json::Value& node, const std::string& key, const std::string& value) {
    // `node` is const, so looking up a key it lacks gives a null value and adds nothing. A node
    // without `key` therefore just fails the test, and one without children ends the recursion.
    if (node[key].isString() && node[key].asString() == value)
        return node;
    for (const auto& child : node["children"]) {
        Json::Value found = findIn(child, key, value);
        if (!found.isNull())
            return found;
    }
    // Null stands for "not found"; callers check isObject() or isNull() before trusting the
    // result.
    return Json::Value();
}

class NodeInspectorTest : public qe::HarnessTest {
protected:
    // page_ is the scene's first child, which is why the dump holds a test's own nodes under
    // children[0].children.
    void SetUp() override {
        HarnessTest::SetUp();
        qe::Scene* scene = qe::Scene::create();
        page_ = qe::Layer::create();
        scene->addChild(page_);
        h().runScene(scene);
    }
    qe::Layer* page_ = nullptr;
};

TEST_F(NodeInspectorTest, DumpGivesWorldGeometryAndEachKindsFacts) {
    qe::Node* holder = qe::Node::create();
    holder->setPosition(50, 0);
    page_->addChild(holder);
    qe::Sprite* sprite = qe::Sprite::create("c/none/missing.png");  // keeps its path, empty picture
    sprite->setContentSize({64, 64});
    sprite->setPosition(100, 100);
    sprite->setScale(0.5f);
    sprite->setRotation(30);
    holder->addChild(sprite, 3);

    qe::Label* label = qe::Label::create("苹果 apple", "Arial", 30);
    label->setColor({1, 2, 3});
    label->setName("meaning");
    page_->addChild(label);

    qe::ColorLayer* faded = qe::ColorLayer::create(qe::Color4B(9, 8, 7, 255), 10, 10);
    faded->setOpacity(128);
    faded->setCascadeOpacityEnabled(true);
    faded->setVisible(false);
    faded->addChild(qe::ColorLayer::create(qe::Color4B(1, 1, 1, 255), 5, 5));
    page_->addChild(faded);
    h().step();

    const Json::Value dump = parse(h().dumpJson());
    const Json::Value s = findIn(dump, "picture", "c/none/missing.png");
    ASSERT_TRUE(s.isObject());
    EXPECT_EQ(s["class"].asString(), "Sprite");
    // The key is left out for a plain engine class, not written as an empty string.
    EXPECT_FALSE(s.isMember("gameClass"));
    EXPECT_FLOAT_EQ(s["position"][0].asFloat(), 150);  // the anchor, through the holder's offset
    EXPECT_FLOAT_EQ(s["position"][1].asFloat(), 100);
    EXPECT_EQ(s["z"].asInt(), 3);
    EXPECT_FLOAT_EQ(s["scale"][0].asFloat(), 0.5f);
    EXPECT_FLOAT_EQ(s["rotation"].asFloat(), 30);
    // A 32-point square turned by 30 degrees: its box is 32 (cos 30 + sin 30) wide, centred.
    EXPECT_NEAR(s["bounds"]["width"].asFloat(), 32 * (std::cos(M_PI / 6) + 0.5), 1e-3);
    // The 64-point sprite at half scale is 32 points wide, and its turned box 32 * (0.866 + 0.5) =
    // 43.71. Centred on 150, the box starts at about 128.14.
    EXPECT_NEAR(s["bounds"]["x"].asFloat() + s["bounds"]["width"].asFloat() / 2, 150, 1e-3);

    const Json::Value l = findIn(dump, "name", "meaning");
    EXPECT_EQ(l["class"].asString(), "Label");
    EXPECT_EQ(l["text"].asString(), "苹果 apple");
    EXPECT_EQ(l["font"].asString(), "Arial");
    EXPECT_EQ(l["fontSize"].asFloat(), 30);
    EXPECT_EQ(l["color"], parse("[1, 2, 3]"));

    // Hidden nodes are in the dump, marked; a cascading parent's opacity reaches the child.
    Json::Value layer;
    // Looks only at the page's direct children, so the small layer inside the faded one cannot be
    // picked by mistake.
    for (const auto& child : dump["children"][0]["children"]) {
        if (child["class"].asString() == "ColorLayer")
            layer = child;
    }
    ASSERT_TRUE(layer.isObject());
    EXPECT_FALSE(layer["visible"].asBool());
    EXPECT_EQ(layer["opacity"].asInt(), 128);
    // The child was made with alpha 255 and its opacity is never set, so the 128 can only have
    // come down from its parent.
    EXPECT_EQ(layer["children"][0]["opacity"].asInt(), 128);
    EXPECT_TRUE(h().find("class=ColorLayer") == nullptr);  // hidden subtrees are never found
}

TEST_F(NodeInspectorTest, GameClassComesFromTheNameGivenOrTheDynamicType) {
    qe::Sprite* plain = qe::Sprite::create();
    ProbeSprite* probe = ProbeSprite::create();
    demo::Tile* tile = demo::Tile::create();
    ProbeSprite* named = ProbeSprite::create();
    named->setGameClass("SpellLetterButton");
    struct Case {
        qe::Node* node;
        const char* gameClass;
    };
    // The four cases in turn: no game class for an engine type, the type's own name, the name with
    // its namespace, and a given name that wins over the type. The engine class stays "Sprite" for
    // all of them.
    for (const Case& c : {Case{plain, ""}, Case{probe, "ProbeSprite"}, Case{tile, "demo::Tile"},
                          Case{named, "SpellLetterButton"}}) {
        EXPECT_EQ(c.node->gameClass(), c.gameClass);
        EXPECT_EQ(qe::NodeInspector::facts(*c.node).engineClass, "Sprite");
        page_->addChild(c.node);
    }
    // A class selector matches either name: the given game class finds one node, while the engine
    // class finds all four.
    EXPECT_EQ(h().find("class=SpellLetterButton"), named);
    EXPECT_EQ(h().findAll("class=Sprite").size(), 4u);
}

TEST_F(NodeInspectorTest, TypingTapsLetterTilesNotLooseLabels) {
    std::string typed;
    auto tile = [&](const std::string& letter, float x) {
        qe::ControlButton* b = qe::ControlButton::create(letter, "Arial", 40);
        b->setPreferredSize({80, 80});
        b->setPosition(x, 300);
        // The handler appends the title of the button that was really hit, so `typed` records
        // where the taps landed and not what was asked for.
        b->addHandler(qe::kControlEventTouchUpInside, [&typed](qe::ControlButton* button, qe::ControlEvent) {
            typed += button->titleLabel()->string();
        });
        page_->addChild(b);
        return b;
    };
    qe::ControlButton* firstO = tile("o", 100);
    tile("n", 200);
    tile("o", 300);
    // It has no handler, so if typing chose this label over the tile, the n would be missing from
    // `typed`.
    qe::Label* loose = qe::Label::create("n", "Arial", 40);  // a hint, not a tile
    loose->setPosition(500, 900);
    page_->addChild(loose);
    h().step();

    ASSERT_TRUE(h().type("ono"));
    EXPECT_EQ(typed, "ono");
    EXPECT_FALSE(h().type("x"));
    EXPECT_TRUE(h().log().contains("no letter tile shows \"x\""));

    // With the tile at x = 100 hidden, the search for "o" has to leave it out and give just the
    // one at 300.
    firstO->setVisible(false);
    h().step();
    const auto tiles = qe::NodeInspector::findTiles(h().runningScene(), "o");
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_FLOAT_EQ(qe::NodeInspector::worldCentre(*tiles[0]).x, 300);
    // With no tile of that text, a label of it stands in.
    EXPECT_EQ(qe::NodeInspector::findTiles(h().runningScene(), "n").size(), 1u);
}

// A game's tile: a layer whose origin is the middle of its picture (so its own rectangle
// lies off the picture) and a child the finger must hit; no title anywhere.
class PictureTile : public qe::Creatable<PictureTile, qe::Layer> {
public:
    using Layer::init;
    bool init(const std::string& shown) {
        if (!Layer::init())
            return false;
        letter = shown;
        setContentSize({80, 80});
        face = qe::ColorLayer::create(qe::Color4B(20, 20, 200, 255), 80, 80);
        // Spans -40 to 40 on both axes, so the centre of the face falls on the tile's own
        // position: a tile at x = 200 has its face centred on 200.
        face->setPosition(-40, -40);
        addChild(face);
        return true;
    }
    std::string letter;
    // Null until init() has run. The tile's registration hands this node out as the one to tap.
    qe::ColorLayer* face = nullptr;
};

TEST_F(NodeInspectorTest, RegisteredTilesAreTypedThroughTheirTapTarget) {
    // Removing the kind in a destructor keeps it from leaking into later tests when an ASSERT
    // below returns early. On a full run remove() is called twice, here and near the end of the
    // test, so it has to accept a name that is already gone.
    struct Registration {
        Registration() {
            qe::TileKinds::add<PictureTile>("PictureTile", [](const PictureTile& t) {
                return qe::TileKinds::Tile{t.letter, t.face};
            });
        }
        ~Registration() { qe::TileKinds::remove("PictureTile"); }
    } registration;
    PictureTile* tile = PictureTile::create("q");
    tile->setPosition(200, 300);
    page_->addChild(tile);
    qe::ControlButton* titled = qe::ControlButton::create("q", "Arial", 40);  // a registered tile wins
    titled->setPosition(500, 300);
    page_->addChild(titled);
    h().step();

    const auto tiles = qe::NodeInspector::findTiles(h().runningScene(), "q");
    ASSERT_EQ(tiles.size(), 1u);
    // The result is the face, the tap target given at registration, and not the tile that holds
    // it.
    EXPECT_EQ(tiles[0], tile->face);
    EXPECT_FLOAT_EQ(qe::NodeInspector::worldCentre(*tiles[0]).x, 200);

    tile->setVisible(false);  // a hidden tile gives way to the titled button
    h().step();
    ASSERT_EQ(qe::NodeInspector::findTiles(h().runningScene(), "q"), (std::vector<qe::Node*>{titled}));
    // Shown again first, so that the missing registration is the only reason left for the titled
    // button to be found.
    tile->setVisible(true);
    qe::TileKinds::remove("PictureTile");
    EXPECT_FALSE(qe::TileKinds::registered("PictureTile"));
    EXPECT_EQ(qe::NodeInspector::findTiles(h().runningScene(), "q"), (std::vector<qe::Node*>{titled}));
}

TEST_F(NodeInspectorTest, PictureButtonsAnswerToTheirPictureAndTitle) {
    int taps = 0;
    qe::ImageButton* button = qe::ImageButton::create("c/menu/none_en.png", "c/menu/none_pressed_en.png", {},
                                                      [&taps](qe::MenuItem*) { ++taps; });
    // The size is set by hand, so the tap area does not depend on what the pictures measure. The
    // title sits at (50, 30), the middle of the button.
    button->setContentSize({100, 60});
    button->setPosition(320, 500);
    qe::Label* title = qe::Label::create("START", "Arial", 30);
    title->setPosition(50, 30);
    button->addChild(title);
    qe::Menu* menu = qe::Menu::create(button);
    // With the menu at the origin, the button's position is also its place on the page.
    menu->setPosition(0, 0);
    page_->addChild(menu);
    h().step();

    EXPECT_EQ(h().find("picture=c/menu/none_en.png"), button);
    ASSERT_TRUE(h().tapNode("picture=c/menu/none_en.png"));
    // The selector finds the label, which has no handler of its own; the tap on it lands on the
    // button around it and counts there.
    ASSERT_TRUE(h().tapNode("text=START"));
    EXPECT_EQ(taps, 2);
}

}  // namespace

namespace {

TEST_F(NodeInspectorTest, TapsAimAtThePartOfANodeThatShows) {
    qe::ScrollView* scroll = qe::ScrollView::create(qe::Size(200, 100));
    scroll->setPosition(100, 100);
    scroll->setDirection(qe::ScrollDirection::Vertical);
    scroll->setScrollContentSize(qe::Size(200, 300));
    // Adds a row 60 points high whose bottom edge is `y` points above the bottom of the scrolled
    // content.
    auto row = [&](const std::string& name, float y) {
        qe::ColorLayer* r = qe::ColorLayer::create(qe::Color4B(1, 2, 3, 255), 200, 60);
        r->setName(name);
        r->setPosition(0, y);
        scroll->addChild(r);
        return r;
    };
    qe::ColorLayer* inside = row("inside", 20);  // 120..180 in the world: wholly in the view
    qe::ColorLayer* half = row("half", 70);      // 170..230: its lower 30 points show
    qe::ColorLayer* out = row("out", 200);       // 300..360: clipped away
    // At offset zero a row's world y is 100 + y. The view shows 100 to 200, which gives the ranges
    // noted beside the rows.
    scroll->setContentOffset({0, 0});
    page_->addChild(scroll);
    qe::ColorLayer* offScreen = qe::ColorLayer::create(qe::Color4B(1, 2, 3, 255), 50, 50);
    offScreen->setPosition(700, 100);
    page_->addChild(offScreen);
    h().step();

    const qe::Rect view(0, 0, 640, 1136);
    EXPECT_EQ(qe::NodeInspector::tapPoint(*inside, view), qe::Vec2(200, 150));
    const auto halfAt = qe::NodeInspector::tapPoint(*half, view);
    ASSERT_TRUE(halfAt);
    // The half row shows from 170 to 200, where the view cuts it off; the tap goes to the middle
    // of that part, 185, and not to the row's own centre at 200, on the edge.
    EXPECT_FLOAT_EQ(halfAt->y, 185);
    // An empty result means that no part shows: this row is clipped by the scroll view, and the
    // next node starts at x = 700, past the 640 of the visible area. That leaves two of the four
    // colour layers for the selector below.
    EXPECT_FALSE(qe::NodeInspector::tapPoint(*out, view));
    EXPECT_FALSE(qe::NodeInspector::tapPoint(*offScreen, view));
    EXPECT_FALSE(h().tapNode(out));
    // Selectors count only what shows: the clipped row is no match for tapnode.
    EXPECT_EQ(h().driver().locate(*qe::NodeSelector::parse("class=ColorLayer")).size(), 2u);
}

// A tile growing in takes no tap where it will be; one that is only moving, or that stays
// small at rest, is where it is drawn.
TEST_F(NodeInspectorTest, GrowingMeansScaledAwayFromFullSizeWhileAnActionRuns) {
    // Four nodes separate the two conditions: `grows` is off full size with an action running,
    // `inGrowing` has neither but sits inside it, `moves` has just the action, and `small` has
    // just the scale.
    qe::Layer* grows = qe::Layer::create();
    qe::Node* inGrowing = qe::Node::create();
    grows->addChild(inGrowing);
    grows->setScale(0);
    grows->runAction(qe::ScaleTo::create(0.2f, 1));
    qe::Layer* moves = qe::Layer::create();
    moves->runAction(qe::MoveBy::create(0.5f, qe::Vec2(10, 0)));
    qe::Layer* small = qe::Layer::create();
    small->setScale(0.5f);
    for (qe::Node* n : {grows, moves, small})
        page_->addChild(n);
    h().step();

    EXPECT_TRUE(qe::NodeInspector::isGrowing(*grows));
    EXPECT_TRUE(qe::NodeInspector::isGrowing(*inGrowing)) << "drawn through the growing parent";
    EXPECT_FALSE(qe::NodeInspector::isGrowing(*moves));
    EXPECT_FALSE(qe::NodeInspector::isGrowing(*small));
    // The action lasts 0.2 seconds and has already run for one step, so this advance takes it to
    // its end at full scale.
    h().advance(0.2);
    EXPECT_FALSE(qe::NodeInspector::isGrowing(*grows)) << "grown";
}

}  // namespace
