/*
 * Follows sprite frames from sheet XML to pixels on screen: parsing a sheet, registering its
 * frames in the shared cache, and playing cached frames by name as a timed action. The parse test
 * works on strings alone; the others write a picture and its sheet first and then look frames up
 * through the one shared cache. Each frame has its own grey, so a single pixel tells which frame
 * is drawn.
 */
#include "ui/SpriteSheet.h"

#include "scene/Scene.h"
#include "testing/EngineHarness.h"
#include "tests/render/RenderFixture.h"
#include "ui/FrameAnimation.h"
#include "ui/Sprite.h"
#include "ui/SpriteFrameCache.h"

using qe::Color4B;
using qe::FrameAnimation;
using qe::Rect;
using qe::SpriteFrameCache;
using qe::SpriteSheet;
using qe::testing::near;

namespace {

// Seven 10x10 frames side by side, frame i in grey level 30 * i.
std::string flashSheet(int frames = 7, const std::string& texture = "c/effect/flash.png") {
    std::string xml = "<spritesheet texture=\"" + texture + "\">\n";
    for (int i = 1; i <= frames; ++i) {
        // Names count from 1 but positions from 0, so frame 3 starts at x = 20.
        xml += "  <frame name=\"effect_flash_" + std::to_string(i) + ".png\" x=\"" +
               std::to_string((i - 1) * 10) + "\" y=\"0\" w=\"10\" h=\"10\"/>\n";
    }
    return xml + "</spritesheet>\n";
}

Color4B grey(int i) {
    // The largest level used is 30 * 7 = 210, which fits a byte; from i = 9 on the value would
    // wrap, 270 becoming 14.
    const auto v = static_cast<std::uint8_t>(30 * i);
    return {v, v, v, 255};
}

class SpriteSheetTest : public qe::testing::RenderFixture {
protected:
    void writeFlash() {
        std::vector<qe::testing::Patch> patches;
        // Patch i takes the same x as frame i in the sheet, so the two must change together or a
        // frame would show another one's grey.
        for (int i = 1; i <= 7; ++i)
            patches.push_back({(i - 1) * 10, 0, 10, 10, grey(i)});
        writePicture("c/effect/flash.png", 70, 10, Color4B{0, 0, 0, 0}, patches);
        writeFile("c/effect/flash.plist", flashSheet());
    }
};

}  // namespace

TEST(SpriteSheetParseTest, ReadsFramesAndRefusesMalformedSheets) {
    SpriteSheet sheet;
    std::string error;
    ASSERT_TRUE(SpriteSheet::parse(flashSheet(2), sheet, error)) << error;
    EXPECT_EQ(sheet.texturePath(), "c/effect/flash.png");
    ASSERT_EQ(sheet.frames().size(), 2u);
    EXPECT_EQ(sheet.frames()[1].name, "effect_flash_2.png");
    EXPECT_EQ(sheet.frames()[1].rect, Rect(10, 0, 10, 10));

    const char* bad[] = {
        "",
        "<spritesheet",
        "<frames/>",
        "<spritesheet><frame x=\"0\" y=\"0\" w=\"1\" h=\"1\"/></spritesheet>",              // no name
        "<spritesheet><frame name=\"a\" x=\"0\" y=\"0\" w=\"1\"/></spritesheet>",           // no h
        "<spritesheet><frame name=\"a\" x=\"-1\" y=\"0\" w=\"1\" h=\"1\"/></spritesheet>",  // negative
        "<spritesheet><frame name=\"a\" x=\"0\" y=\"0\" w=\"0\" h=\"1\"/></spritesheet>",   // empty
        "<spritesheet><frame name=\"a\" x=\"zero\" y=\"0\" w=\"1\" h=\"1\"/></spritesheet>",
    };
    // The sheet still holds the two frames parsed above, so the first refusal also shows that a
    // failed parse empties its output.
    for (const char* xml : bad) {
        EXPECT_FALSE(SpriteSheet::parse(xml, sheet, error)) << xml;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(sheet.frames().empty());
    }
}

TEST_F(SpriteSheetTest, CacheLoadsASheetOnceAndSkipsFramesOutsideThePicture) {
    writeFlash();
    auto& cache = SpriteFrameCache::shared();
    ASSERT_TRUE(cache.addSpriteSheet("c/effect/flash.plist", "c/effect/flash.png"));
    // Adding the same sheet again must still succeed, here without naming the picture, which the
    // sheet's texture attribute also gives.
    ASSERT_TRUE(cache.addSpriteSheet("c/effect/flash.plist"));
    qe::SpriteFrame* third = cache.frame("effect_flash_3.png");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->rect(), Rect(20, 0, 10, 10));
    EXPECT_EQ(third->texture(), qe::TextureCache::shared().get("c/effect/flash.png"));

    // Asked for twice on purpose: both lookups give null, but the count below allows only one log
    // line for the missing name.
    EXPECT_EQ(cache.frame("effect_flash_9.png"), nullptr);
    EXPECT_EQ(cache.frame("effect_flash_9.png"), nullptr);
    int lines = 0;
    for (const auto& line : log_->lines())
        lines += line.find("effect_flash_9.png") != std::string::npos;
    EXPECT_EQ(lines, 1);

    // The picture is 70 wide. "in" ends at 60 + 10 = 70 and just fits; "out" ends at 75 and is
    // left out, while the sheet as a whole still loads.
    writeFile(
        "c/wide.plist",
        "<spritesheet texture=\"c/effect/flash.png\"><frame name=\"in\" x=\"60\" y=\"0\" w=\"10\" h=\"10\"/>"
        "<frame name=\"out\" x=\"65\" y=\"0\" w=\"10\" h=\"10\"/></spritesheet>");
    EXPECT_TRUE(cache.addSpriteSheet("c/wide.plist"));
    EXPECT_NE(cache.frame("in"), nullptr);
    EXPECT_EQ(cache.frame("out"), nullptr);

    EXPECT_FALSE(cache.addSpriteSheet("c/none.plist"));
    // Unlike the case before, this sheet exists and is well formed, but its picture does not
    // exist; the log must name that picture.
    writeFile("c/nopic.plist", flashSheet(1, "c/none.png"));
    EXPECT_FALSE(cache.addSpriteSheet("c/nopic.plist"));
    EXPECT_TRUE(log_->contains("c/none.png"));
}

TEST_F(SpriteSheetTest, FrameAnimationShowsEachFrameForItsTimeAndKeepsTheLast) {
    writeFlash();
    qe::EngineHarness h({.viewSize = {100, 100}, .assetRoot = root_.string()});
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteSheet("c/effect/flash.plist", "c/effect/flash.png"));
    auto* scene = qe::Scene::create();
    // Its 1x1 size differs from that of the frames, so the 10x10 content size checked near the end
    // can only come from a frame being set.
    auto* sprite = qe::Sprite::create("c/effect/flash.png", Rect(0, 0, 1, 1));  // a placeholder
    sprite->setPosition(50, 50);
    sprite->setScale(4);
    scene->addChild(sprite);
    h.runScene(scene);

    // Seven frames, 0.3 units each at 0.3 s a unit: 0.09 s per frame, 0.63 s in all.
    auto* flash = FrameAnimation::createWithFrameNames("effect_flash_%d.png", 1, 7, 0.3f, 0.3f);
    ASSERT_EQ(flash->frames().size(), 7u);
    EXPECT_NEAR(flash->duration(), 0.63f, 1e-5);
    sprite->runAction(flash);

    // Finds the number of the cached frame the sprite shows now, or 0 when it is none of the
    // seven, as with the placeholder.
    auto frameShown = [&]() -> int {
        for (int i = 1; i <= 7; ++i) {
            if (sprite->isFrameDisplayed(
                    SpriteFrameCache::shared().frame("effect_flash_" + std::to_string(i) + ".png"))) {
                return i;
            }
        }
        return 0;
    };
    // Both sides of every frame change.
    double t = 0;
    for (int i = 1; i <= 7; ++i) {
        // Frame i ends at 0.09 * i, so the samples lie 4 ms to either side: at 0.086 frame 1 is
        // still up, at 0.094 frame 2 is. The margin keeps rounding from deciding the result.
        const double before = 0.09 * i - 0.004;
        h.advance(before - t);
        t = before;
        EXPECT_EQ(frameShown(), i) << "at " << t;
        EXPECT_TRUE(near(h.pixelAt({50, 50}), grey(i))) << "frame " << i;
        h.advance(0.008);
        t += 0.008;
        // After the last boundary, at 0.634, there is no eighth frame, so the seventh has to stay.
        EXPECT_EQ(frameShown(), std::min(i + 1, 7)) << "at " << t;
    }
    EXPECT_EQ(sprite->numberOfRunningActions(), 0);
    h.advance(1);
    EXPECT_EQ(frameShown(), 7);
    EXPECT_EQ(sprite->contentSize(), qe::Size(10, 10));

    // Stopped half-way, the sprite keeps the frame it showed.
    auto* again = FrameAnimation::createWithFrameNames("effect_flash_%d.png", 1, 7, 0.3f, 0.3f);
    sprite->runAction(again);
    // 0.2 s falls in the third span, 0.18 to 0.27. Had the action not been stopped, the next 0.5 s
    // would have carried it to frame 7.
    h.advance(0.2);
    sprite->stopAllActions();
    h.advance(0.5);
    EXPECT_EQ(frameShown(), 3);
}

TEST_F(SpriteSheetTest, FrameAnimationDropsMissingFramesAndIgnoresANonSpriteTarget) {
    writeFlash();
    qe::EngineHarness h({.viewSize = {100, 100}, .assetRoot = root_.string()});
    SpriteFrameCache::shared().addSpriteSheet("c/effect/flash.plist");
    auto* scene = qe::Scene::create();
    auto* node = qe::Node::create();
    scene->addChild(node);
    h.runScene(scene);

    // The sheet ends at frame 7, so 8 and 9 are missing. Two frames of 0.1 s remain, which shows
    // that a dropped frame takes no time either.
    auto* anim = FrameAnimation::createWithFrameNames("effect_flash_%d.png", 6, 9, 1, 0.1f);
    EXPECT_EQ(anim->frames().size(), 2u);
    EXPECT_NEAR(anim->duration(), 0.2f, 1e-6);
    node->runAction(anim);
    // Runs past the 0.2 s duration, so the action goes from start to finish on a plain node.
    h.advance(0.3);
    EXPECT_TRUE(h.log().contains("not a sprite"));
}
