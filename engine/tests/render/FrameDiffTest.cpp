// Where two kept frames differ: the regions a software renderer redraws, or a whole frame.
#include "render/FrameDiff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <tuple>
#include <vector>

#include "testing/NamedCase.h"

namespace {

// Stands for an upload: the diff compares uploads and never reads them.
SDL_Texture* fakeTexture(std::uintptr_t n) {
    return reinterpret_cast<SDL_Texture*>(n * 16);
}

// One draw of a test frame: a copy of texture `texture` (a fill when 0) onto the output
// rectangle x, y, w, h (pixels), of as many texels unless `scaled` (then half as many);
// `triangles` sends it as two triangles instead.
struct DrawSpec {
    int texture = 0;
    float x = 0, y = 0, w = 0, h = 0;
    std::uint8_t red = 255;
    std::uint64_t version = 1;
    bool triangles = false;
    bool scaled = false;
};

constexpr int kOutput = 200;

qe::KeptFrame frameOf(const std::vector<DrawSpec>& specs, int output = kOutput,
                      qe::Color4F clear = {0.5f, 0.5f, 0.5f, 1}) {
    qe::KeptFrame f;
    f.output = {output, output};
    f.viewport = {0, 0, output, output};
    f.clearColor = clear;
    for (const DrawSpec& s : specs) {
        qe::KeptDraw d;
        d.clip = f.viewport;
        d.color = {s.red, 10, 20, 255};
        d.upload = {s.texture ? fakeTexture(static_cast<std::uintptr_t>(s.texture)) : nullptr, s.version};
        if (s.triangles) {
            d.kind = qe::KeptDraw::Kind::Triangles;
            d.firstVertex = f.vertices.size();
            d.firstIndex = f.indices.size();
            const SDL_Color c{s.red, 10, 20, 255};
            for (const SDL_FPoint p : {SDL_FPoint{s.x, s.y + s.h}, SDL_FPoint{s.x + s.w, s.y + s.h},
                                       SDL_FPoint{s.x + s.w, s.y}, SDL_FPoint{s.x, s.y}})
                f.vertices.push_back(SDL_Vertex{p, c, SDL_FPoint{0, 0}});
            for (int k : {0, 1, 2, 0, 2, 3})
                f.indices.push_back(static_cast<int>(d.firstVertex) + k);
            d.vertexCount = 4;
            d.indexCount = 6;
        } else {
            d.kind = s.texture ? qe::KeptDraw::Kind::Copy : qe::KeptDraw::Kind::Fill;
            const int texels = s.scaled ? 2 : 1;
            d.src = {0, 0, static_cast<int>(s.w) / texels, static_cast<int>(s.h) / texels};
            d.dst = {s.x, s.y, s.w, s.h};
        }
        f.add(d);
    }
    return f;
}

// The reach of triangles: a pixel beyond their rectangle on every side.
SDL_Rect reach(int x, int y, int w, int h) {
    return {x - 1, y - 1, w + 2, h + 2};
}

struct DiffCase : qe::NamedCase {
    qe::KeptFrame last, now;
    bool partial;                   // false: the frame is drawn whole
    std::vector<SDL_Rect> regions;  // in any order
};

std::vector<SDL_Rect> sorted(std::vector<SDL_Rect> rects) {
    std::sort(rects.begin(), rects.end(), [](const SDL_Rect& a, const SDL_Rect& b) {
        return std::tie(a.y, a.x, a.w, a.h) < std::tie(b.y, b.x, b.w, b.h);
    });
    return rects;
}

class FrameDiffTest : public ::testing::TestWithParam<DiffCase> {};

// Many small fills in the top-left corner, each changed in `now`.
DiffCase manySmallChanges() {
    std::vector<DrawSpec> before, after;
    for (int i = 0; i < 40; ++i) {
        const float x = static_cast<float>(2 * (i % 10)), y = static_cast<float>(2 * (i / 10));
        before.push_back({0, x, y, 1, 1, 100});
        after.push_back({0, x, y, 1, 1, 101});
    }
    return {
        {"ManyChangesAreTakenAsOneRegionAroundThem"}, frameOf(before), frameOf(after), true, {{0, 0, 19, 7}}};
}

}  // namespace

bool operator==(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

void PrintTo(const SDL_Rect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

TEST_P(FrameDiffTest, RedrawsWhereTheDrawsDiffer) {
    const DiffCase& c = GetParam();
    std::vector<SDL_Rect> regions{{1, 2, 3, 4}};  // left from an earlier frame: replaced
    ASSERT_EQ(qe::changedRegions(c.now, c.last, regions), c.partial);
    if (c.partial) {
        EXPECT_EQ(sorted(regions), sorted(c.regions));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameDiffTest,
    ::testing::Values(DiffCase{{"NothingChanged"},
                               frameOf({{1, 10, 10, 20, 20}, {0, 50, 50, 10, 10}}),
                               frameOf({{1, 10, 10, 20, 20}, {0, 50, 50, 10, 10}}),
                               true,
                               {}},
                      DiffCase{{"AMovedCopyChangesWhereItWasAndWhereItIs"},
                               frameOf({{1, 10, 10, 10, 10}, {2, 100, 100, 10, 10}}),
                               frameOf({{1, 40, 10, 10, 10}, {2, 100, 100, 10, 10}}),
                               true,
                               {{10, 10, 10, 10}, {40, 10, 10, 10}}},
                      DiffCase{{"OverlappingChangesMergeIntoOne"},
                               frameOf({{1, 10, 10, 10, 10}}),
                               frameOf({{1, 15, 10, 10, 10}}),
                               true,
                               {{10, 10, 15, 10}}},
                      DiffCase{{"ANewPixelVersionIsAChangeInPlace"},
                               frameOf({{1, 10, 10, 10, 10, 255, 1}}),
                               frameOf({{1, 10, 10, 10, 10, 255, 2}}),
                               true,
                               {{10, 10, 10, 10}}},
                      DiffCase{{"ADrawAddedBetweenEqualEndsIsTheOnlyChange"},
                               frameOf({{1, 0, 0, 5, 5}, {3, 150, 150, 5, 5}}),
                               frameOf({{1, 0, 0, 5, 5}, {2, 60, 60, 10, 10}, {3, 150, 150, 5, 5}}),
                               true,
                               {{60, 60, 10, 10}}},
                      DiffCase{{"MovedTrianglesChange"},
                               frameOf({{1, 10, 10, 10, 10, 255, 1, true}}),
                               frameOf({{1, 11, 10, 10, 10, 255, 1, true}}),
                               true,
                               {reach(10, 10, 11, 10)}},
                      DiffCase{{"AScaledCopyCutByARegionIsTakenInWhole"},
                               frameOf({{1, 20, 20, 60, 60, 255, 1, false, true}, {0, 70, 30, 20, 20, 100}}),
                               frameOf({{1, 20, 20, 60, 60, 255, 1, false, true}, {0, 70, 30, 20, 20, 200}}),
                               true,
                               {{20, 20, 70, 60}}},
                      DiffCase{{"ACopyOfOneTexelAPixelCutByARegionStaysCut"},
                               frameOf({{1, 20, 20, 60, 60}, {0, 70, 30, 20, 20, 100}}),
                               frameOf({{1, 20, 20, 60, 60}, {0, 70, 30, 20, 20, 200}}),
                               true,
                               {{70, 30, 20, 20}}},
                      DiffCase{{"AFillCutByARegionStaysCut"},
                               frameOf({{0, 20, 20, 60, 60}, {1, 70, 30, 20, 20, 255, 1, false, true}}),
                               frameOf({{0, 20, 20, 60, 60}, {1, 72, 30, 20, 20, 255, 1, false, true}}),
                               true,
                               {{70, 30, 22, 20}}},
                      // Neighbours that only touch a region are not cut by it, so a change
                      // among pictures laid edge to edge (a grid of tiles) stays where it is.
                      DiffCase{{"ScaledCopiesEdgeToEdgeOfAChangeStayOutOfIt"},
                               frameOf({{1, 20, 20, 30, 30, 255, 1, false, true},
                                        {1, 50, 20, 30, 30, 255, 1, false, true},
                                        {1, 80, 20, 30, 30, 255, 1, false, true}}),
                               frameOf({{1, 20, 20, 30, 30, 255, 1, false, true},
                                        {1, 50, 20, 30, 30, 200, 1, false, true},
                                        {1, 80, 20, 30, 30, 255, 1, false, true}}),
                               true,
                               {{50, 20, 30, 30}}},
                      DiffCase{{"RegionsStayInsideTheView"},
                               frameOf({{1, -5, 190, 20, 20}}),
                               frameOf({{1, -5, 190, 20, 20, 255, 2}}),
                               true,
                               {{0, 190, 15, 10}}},
                      DiffCase{{"AChangeOverHalfTheViewIsAWholeFrame"},
                               frameOf({{1, 0, 0, 150, 150}}),
                               frameOf({{1, 0, 0, 150, 150, 255, 2}}),
                               false,
                               {}},
                      DiffCase{{"ANewOutputSizeIsAWholeFrame"},
                               frameOf({{1, 10, 10, 10, 10}}),
                               frameOf({{1, 10, 10, 10, 10}}, kOutput + 1),
                               false,
                               {}},
                      DiffCase{{"ANewClearColourIsAWholeFrame"},
                               frameOf({{1, 10, 10, 10, 10}}),
                               frameOf({{1, 10, 10, 10, 10}}, kOutput, {0.5f, 0.5f, 0.6f, 1}),
                               false,
                               {}},
                      manySmallChanges()),
    qe::CaseName());

TEST(KeptFrameTest, ADrawClippedAwayIsNotKept) {
    qe::KeptFrame f;
    qe::KeptDraw d;
    d.dst = {10, 10, 5, 5};
    d.clip = {50, 50, 10, 10};
    EXPECT_FALSE(f.add(d));
    d.clip = {12, 12, 10, 10};
    ASSERT_TRUE(f.add(d));
    EXPECT_EQ(f.draws.back().reach, (SDL_Rect{12, 12, 3, 3}));  // its reach inside the clip
}
