// Nine-slice pictures drawn at fractional scales and positions: neighbouring parts must
// meet on the same pixel edge (no gap, no light cross through a tile) and each part must
// show only its own texels, upright through the rectangle copy and turned through the
// triangles alike.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "render/OffscreenRenderer.h"
#include "render/Renderer.h"
#include "scene/ColorLayer.h"
#include "scene/Scene.h"
#include "testing/EngineHarness.h"
#include "tests/render/RenderFixture.h"
#include "ui/NineSlice.h"

using qe::Color4B;
using qe::Vec2;

namespace {

const Color4B kBackground{232, 228, 216, 255};
const Color4B kFlat{148, 50, 255, 255};
// The size of the letter tiles, whose default insets (a third of 118) fall between texels.
constexpr int kTile = 118;
constexpr float kView = 200;

// One way of drawing: upright or turned, through the rectangle copy or triangles only.
struct Path {
    const char* name;
    float rotation;
    bool geometryOnly;
};
const Path kPaths[] = {
    {"upright copy", 0, false},
    {"upright triangles", 0, true},
    {"turned 90", 90, false},
};

// Sub-pixel offsets of the node's centre.
const Vec2 kOffsets[] = {{0, 0}, {0.5f, 0.5f}, {0.3f, 0.7f}, {0.77f, 0.13f}, {0.25f, 0.6f}};

class NineSliceTest : public qe::testing::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        writePicture("c/flat.png", kTile, kTile, kFlat);
        // 30 x 30, every part its own colour, for telling which texels a part shows.
        writePicture("c/parts.png", 30, 30, kPartColors[4],
                     {{0, 0, 10, 10, kPartColors[0]},
                      {10, 0, 10, 10, kPartColors[1]},
                      {20, 0, 10, 10, kPartColors[2]},
                      {0, 10, 10, 10, kPartColors[3]},
                      {20, 10, 10, 10, kPartColors[5]},
                      {0, 20, 10, 10, kPartColors[6]},
                      {10, 20, 10, 10, kPartColors[7]},
                      {20, 20, 10, 10, kPartColors[8]}});
    }

    // A page of the background with one nine-slice of `path` in the middle of the view.
    qe::NineSlice* stage(qe::EngineHarness& h, const std::string& picture) {
        auto* scene = qe::Scene::create();
        scene->addChild(qe::ColorLayer::create(kBackground));
        auto* node = qe::NineSlice::create(picture);
        scene->addChild(node);
        h.runScene(scene);
        return node;
    }

    // Draws `node` at `scale`, its centre at the view's middle plus `offset`, the way `path`
    // says.
    static void draw(qe::EngineHarness& h, qe::NineSlice* node, const Path& path, float scale, Vec2 offset) {
        h.renderer().setGeometryOnly(path.geometryOnly);
        node->setRotation(path.rotation);
        node->setScale(scale);
        node->setPosition(kView / 2 + offset.x, kView / 2 + offset.y);
        h.step(0);
    }

    static constexpr Color4B kPartColors[9] = {
        {255, 0, 0, 255},   {0, 160, 0, 255},  {0, 0, 255, 255}, {255, 255, 0, 255},   {0, 255, 255, 255},
        {255, 0, 255, 255}, {128, 64, 0, 255}, {0, 0, 0, 255},   {255, 255, 255, 255},
    };
};

// Output pixels whose square lies wholly inside the world rectangle [x0, x1] x [y0, y1]
// (y up), in pixel columns and rows (y down) of a view drawn at one pixel per point.
struct PixelSpan {
    int x0, x1, y0, y1;  // half-open
};
PixelSpan wholePixelsInside(float x0, float x1, float y0, float y1) {
    return {static_cast<int>(std::ceil(x0)), static_cast<int>(std::floor(x1)),
            static_cast<int>(std::ceil(kView - y1)), static_cast<int>(std::floor(kView - y0))};
}

// The pixels of `span` that are not exactly `want`: how many, and the first of them.
std::string mismatches(const qe::OffscreenRenderer& out, const PixelSpan& span, Color4B want) {
    int bad = 0;
    char first[96] = "";
    for (int y = span.y0; y < span.y1; ++y) {
        for (int x = span.x0; x < span.x1; ++x) {
            const Color4B c = out.pixel(x, y);
            if (c.r == want.r && c.g == want.g && c.b == want.b && c.a == want.a)
                continue;
            if (bad++ == 0)
                std::snprintf(first, sizeof first, "(%d,%d,%d,%d) at (%d, %d)", c.r, c.g, c.b, c.a, x, y);
        }
    }
    return bad == 0 ? std::string() : std::to_string(bad) + " pixels, first " + first;
}

// The first dozen findings, one a line.
std::string firstOf(const std::vector<std::string>& findings) {
    std::string report;
    for (std::size_t i = 0; i < findings.size() && i < 12; ++i)
        report += "\n  " + findings[i];
    return report;
}

std::string where(const Path& path, float scale, Vec2 offset) {
    char text[96];
    std::snprintf(text, sizeof text, "%s, scale %.2f, offset (%.2f, %.2f)", path.name, scale, offset.x,
                  offset.y);
    return text;
}

}  // namespace

// A flat picture stays flat: every pixel the node covers wholly shows the picture's colour,
// at every scale from 0.3 to 1.5 in steps of 0.01 and at fractional positions.
TEST_F(NineSliceTest, FlatPictureShowsNoSeamAtAnyScaleOrPosition) {
    qe::EngineHarness h({.viewSize = {kView, kView}, .assetRoot = root_.string()});
    qe::NineSlice* node = stage(h, "c/flat.png");
    ASSERT_EQ(node->contentSize(), qe::Size(kTile, kTile));

    std::vector<std::string> seams;
    for (const Path& path : kPaths) {
        for (int step = 30; step <= 150; ++step) {
            const float scale = static_cast<float>(step) / 100;
            for (const Vec2& offset : kOffsets) {
                draw(h, node, path, scale, offset);
                const float half = kTile * scale / 2;
                const float cx = kView / 2 + offset.x, cy = kView / 2 + offset.y;
                const PixelSpan span = wholePixelsInside(cx - half, cx + half, cy - half, cy + half);
                const std::string off = mismatches(h.renderer(), span, kFlat);
                if (!off.empty())
                    seams.push_back(where(path, scale, offset) + ": " + off);
            }
        }
    }
    EXPECT_TRUE(seams.empty()) << seams.size() << " drawings show a seam, for example:" << firstOf(seams);
}

// Each part shows its own texels only: a pixel wholly inside one part's place has that
// part's colour exactly, never a blend with the part beside it.
TEST_F(NineSliceTest, EveryPartShowsOnlyItsOwnTexels) {
    qe::EngineHarness h({.viewSize = {kView, kView}, .assetRoot = root_.string()});
    qe::NineSlice* node = stage(h, "c/parts.png");
    // Stretched so that every part is drawn scaled, the edges and the middle unevenly.
    node->setContentSize({47, 61});

    std::vector<std::string> bleeds;
    for (const Path& path : {kPaths[0], kPaths[1]}) {
        for (float scale : {0.7f, 1.3f, 2.35f, 3.1f}) {
            for (const Vec2& offset : kOffsets) {
                draw(h, node, path, scale, offset);
                // Part edges in world points: columns left to right, rows bottom to top.
                const float left = kView / 2 + offset.x - 47 * scale / 2;
                const float bottom = kView / 2 + offset.y - 61 * scale / 2;
                const float xs[4] = {left, left + 10 * scale, left + 37 * scale, left + 47 * scale};
                const float ys[4] = {bottom, bottom + 10 * scale, bottom + 51 * scale, bottom + 61 * scale};
                for (int row = 0; row < 3; ++row) {
                    for (int col = 0; col < 3; ++col) {
                        // Picture rows run from the top, world rows from the bottom.
                        const int part = (2 - row) * 3 + col;
                        const PixelSpan span = wholePixelsInside(xs[col], xs[col + 1], ys[row], ys[row + 1]);
                        const std::string off = mismatches(h.renderer(), span, kPartColors[part]);
                        if (!off.empty())
                            bleeds.push_back(where(path, scale, offset) + ", part " + std::to_string(part) +
                                             ": " + off);
                    }
                }
            }
        }
    }
    EXPECT_TRUE(bleeds.empty()) << bleeds.size()
                                << " parts show their neighbour's texels, for example:" << firstOf(bleeds);
}
