// One frame of the menu page (actions, timers and drawing into the offscreen software
// renderer at 640 x 1136): at rest, while the sheet glides after a fling and while a finger
// drags it. Goal: under 1.5 ms on one core.
#include <benchmark/benchmark.h>

#include <string>

#include "core/Director.h"
#include "data/SpellMusic.h"
#include "front/SpellMenuPage.h"
#include "render/OffscreenRenderer.h"
#include "testing/EngineHarness.h"
#include "ui/ScrollView.h"

namespace {

qe::EngineHarness::Options options(qe::Language language) {
    qe::EngineHarness::Options o;
    o.language = language;
    o.assetRoot = QUORBLE_TEST_ASSET_DIR;
    return o;
}

SpellMenuPage* showMenu(qe::EngineHarness& harness) {
    SpellMusic::sharedMusic()->init();
    harness.runScene(SpellMenuPage::scene());
    harness.advance(0.5);  // pictures loaded, labels rendered: the steady state
    return harness.find<SpellMenuPage>("class=SpellMenuPage");
}

void BM_MenuFrame(benchmark::State& state) {
    const bool chinese = state.range(0) != 0;
    qe::EngineHarness harness(options(chinese ? qe::Language::Chinese : qe::Language::English));
    showMenu(harness);
    for (auto _ : state)
        harness.step();
    state.counters["drawCalls"] = static_cast<double>(harness.renderer().drawCallsLastFrame());
    state.SetLabel(chinese ? "Chinese, 13 buttons" : "English, 10 buttons");
}

void BM_MenuFrameScrolling(benchmark::State& state) {
    qe::EngineHarness harness(options(qe::Language::Chinese));
    SpellMenuPage* menu = showMenu(harness);
    qe::ScrollView* view = menu->scrollView;
    const float top = view->contentOffset().y;
    bool down = true;
    for (auto _ : state) {
        if (!view->isMoving()) {
            // A new glide from one end of the sheet to the other.
            view->setContentOffsetInDuration({0, down ? 0.0f : top}, 0.5f);
            down = !down;
        }
        harness.step();
    }
}

// A frame of the Chinese menu while a finger drags the sheet 4 output pixels a frame, up and
// down, at one pixel a point and at the default window's scale (542 x 962). Counters:
// "moved", the share of frames that moved the drawn pixels instead of drawing them again,
// and "redrawn", the share of the output redrawn per frame on average.
void BM_MenuFrameDragged(benchmark::State& state) {
    qe::EngineHarness::Options o = options(qe::Language::Chinese);
    o.pixelsPerPoint = static_cast<float>(state.range(0)) / 640;
    o.inputFrame = qe::EngineHarness::kFrame;
    qe::EngineHarness harness(o);
    SpellMenuPage* menu = showMenu(harness);
    qe::ScrollView* view = menu->scrollView;
    const float step = 4 / o.pixelsPerPoint;
    qe::Vec2 finger(320, 600);
    harness.touchDown(finger);
    const SDL_Point out = harness.renderer().outputPixelSize();
    const double pixels = static_cast<double>(out.x) * out.y;
    double frames = 0, moved = 0, redrawn = 0;
    float direction = 1;
    for (auto _ : state) {
        // Turn before the sheet's ends, where it would follow the finger at half speed.
        const float y = view->contentOffset().y;
        if (y + direction * step * 3 > view->maxContainerOffset().y ||
            y + direction * step * 3 < view->minContainerOffset().y)
            direction = -direction;
        finger.y += direction * step;
        harness.touchMove(finger);
        const SDL_Rect m = harness.renderer().movedLastFrame();
        frames += 1;
        moved += m.w > 0 && m.h > 0 ? 1 : 0;
        redrawn += static_cast<double>(harness.renderer().pixelsRedrawnLastFrame()) / pixels;
    }
    harness.touchUp(finger);
    state.counters["moved"] = frames > 0 ? moved / frames : 0;
    state.counters["redrawn"] = frames > 0 ? redrawn / frames : 0;
    state.SetLabel(std::to_string(state.range(0)) + " pixels wide");
}

}  // namespace

BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuFrameScrolling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuFrameDragged)->Arg(640)->Arg(542)->Unit(benchmark::kMillisecond);
