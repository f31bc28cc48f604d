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

namespace {

// A frame of `under`, then `layer` as scrolled content in the clip (0, 20, 200, 160), then
// `over`; every draw in the clip.
qe::KeptFrame layeredFrame(const std::vector<DrawSpec>& under, const std::vector<DrawSpec>& layer,
                           const std::vector<DrawSpec>& over = {}) {
    std::vector<DrawSpec> all = under;
    all.insert(all.end(), layer.begin(), layer.end());
    all.insert(all.end(), over.begin(), over.end());
    qe::KeptFrame f = frameOf(all);
    const SDL_Rect clip{0, 20, kOutput, 160};
    for (qe::KeptDraw& d : f.draws) {
        bool outside = false;
        SDL_Rect in{0, 0, 0, 0};
        outside = SDL_IntersectRect(&d.reach, &clip, &in) == SDL_FALSE;
        d.clip = clip;
        d.reach = outside ? SDL_Rect{0, 0, 0, 0} : in;
    }
    f.layer.first = under.size();
    f.layer.end = under.size() + layer.size();
    f.layer.clip = clip;
    return f;
}

struct MoveCase : qe::NamedCase {
    qe::KeptFrame last, now;
    qe::PixelMove move;             // none: the frame is compared draw by draw
    std::vector<SDL_Rect> regions;  // in any order, after the move
};

class LayerMoveTest : public ::testing::TestWithParam<MoveCase> {};

// The page: one fill under all of the clip; the sheet: three cards, scaled pictures.
const DrawSpec kPage{0, 0, 0, kOutput, kOutput, 90};
DrawSpec card(float y, std::uint8_t red = 255) {
    return {1, 20, y, 60, 30, red, 1, false, true};
}

}  // namespace

TEST_P(LayerMoveTest, MovesTheSheetAndRedrawsWhatTheMoveCannotShow) {
    const MoveCase& c = GetParam();
    std::vector<SDL_Rect> regions;
    qe::PixelMove move;
    ASSERT_TRUE(qe::changedRegions(c.now, c.last, regions, &move));
    EXPECT_EQ(move.to, c.move.to);
    EXPECT_EQ(move.dx, c.move.dx);
    EXPECT_EQ(move.dy, c.move.dy);
    EXPECT_EQ(sorted(regions), sorted(c.regions));
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, LayerMoveTest,
    ::testing::Values(
        // Up by 10: the uncovered strip at the bottom of the clip is all that is drawn.
        MoveCase{{"ASheetMovedByWholePixelsMovesItsPixels"},
                 layeredFrame({kPage}, {card(40), card(80), card(120)}),
                 layeredFrame({kPage}, {card(30), card(70), card(110)}),
                 {{0, 20, kOutput, 150}, 0, -10},
                 {{0, 170, kOutput, 10}}},
        // Down by 20: a label scrolls in at the top, one out at the bottom; the top card was
        // cut by the clip, the bottom one is now.
        MoveCase{{"DrawsThatScrollInOrOutOrAreCutAreRedrawn"},
                 layeredFrame({kPage}, {card(10), card(50), card(90), card(150), {5, 120, 172, 30, 8}}),
                 layeredFrame({kPage}, {{4, 120, 22, 30, 10}, card(30), card(70), card(110), card(170)}),
                 {{0, 40, kOutput, 140}, 0, 20},
                 {{0, 20, kOutput, 40}, {20, 170, 60, 10}}},
        // A copy of one texel a pixel shows the same pixels however the clip cuts it.
        MoveCase{{"ACopyOfOneTexelAPixelCutByTheClipMovesWithTheSheet"},
                 layeredFrame({kPage}, {{1, 20, 10, 60, 30}, card(80)}),
                 layeredFrame({kPage}, {{1, 20, 30, 60, 30}, card(100)}),
                 {{0, 40, kOutput, 140}, 0, 20},
                 {{0, 20, kOutput, 20}}},
        MoveCase{{"ACardThatMovedOtherwiseIsRedrawnWhereItIsAndWhereItsPixelsWent"},
                 layeredFrame({kPage}, {card(40), card(80), card(120)}),
                 layeredFrame({kPage}, {card(30), card(72), card(110)}),
                 {{0, 20, kOutput, 150}, 0, -10},
                 {{0, 170, kOutput, 10}, {20, 70, 60, 32}}},
        // A picture under the sheet stays where it is: not moved with it.
        MoveCase{{"APictureUnderTheSheetIsRedrawnWhereItIsAndWhereTheMoveTookIt"},
                 layeredFrame({kPage, {2, 150, 100, 20, 20}}, {card(40), card(80), card(120)}),
                 layeredFrame({kPage, {2, 150, 100, 20, 20}}, {card(30), card(70), card(110)}),
                 {{0, 20, kOutput, 150}, 0, -10},
                 {{0, 170, kOutput, 10}, {150, 90, 20, 30}}},
        MoveCase{{"WhatLiesOverTheSheetIsRedrawnToo"},
                 layeredFrame({kPage}, {card(40), card(80), card(120)}, {{3, 190, 50, 4, 40}}),
                 layeredFrame({kPage}, {card(30), card(70), card(110)}, {{3, 190, 50, 4, 40}}),
                 {{0, 20, kOutput, 150}, 0, -10},
                 {{0, 170, kOutput, 10}, {190, 40, 4, 50}}},
        MoveCase{{"AStillSheetMovesNothing"},
                 layeredFrame({kPage}, {card(40), card(80, 10)}),
                 layeredFrame({kPage}, {card(40), card(80, 20)}),
                 {},
                 {{20, 80, 60, 30}}}),
    qe::CaseName());

TEST(LayerMoveTest, WithoutAMoveAskedForTheSheetIsComparedDrawByDraw) {
    std::vector<SDL_Rect> regions;
    ASSERT_TRUE(qe::changedRegions(layeredFrame({kPage}, {card(30), card(70), card(110)}),
                                   layeredFrame({kPage}, {card(40), card(80), card(120)}), regions));
    EXPECT_EQ(sorted(regions), sorted({{20, 30, 60, 40}, {20, 70, 60, 40}, {20, 110, 60, 40}}));
}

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
