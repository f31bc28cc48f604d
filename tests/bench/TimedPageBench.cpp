// One frame of the timed game (actions, the countdown tick and drawing into the offscreen
// software renderer at 640 x 1136): all fourteen tiles, the shaking check button, the
// blinking prompt and a score flight in the air. Goal: under 1.5 ms a frame. The second
// run hides the tiles, so the two show what the tiles cost and what the rest of the page does.
#include <benchmark/benchmark.h>

#include <string>

#include "RedrawCounters.h"
#include "core/Director.h"
#include "render/OffscreenRenderer.h"
#include "testing/EngineHarness.h"
#include "timed/SpellTimedPage.h"
#include "ui/Label.h"
#include "widgets/TimedLetterButton.h"

namespace {

// Spells "cat" on the first three tiles and checks it, which starts a score flight.
void startFlight(SpellTimedPage& page) {
    page.usedWords.clear();
    page.countdown.remainTicks = page.countdown.totalTicks;
    for (int i = 0; i < 3; ++i) {
        TimedLetterButton* tile = page.letterButtons[static_cast<std::size_t>(i)];
        tile->setText("cat"[i]);
        tile->buttonCallback(nullptr);
    }
    page.check_toggled(nullptr);
}

// The timed page on the harness's stage on the page's own colour; null, the benchmark
// skipped, when it could not be built.
SpellTimedPage* timedPage(qe::EngineHarness& h, benchmark::State& state) {
    qe::Director::shared().setClearColor({232 / 255.0f, 228 / 255.0f, 216 / 255.0f, 1});
    h.runScene(SpellTimedPage::scene(SPELL_GAME_TIMED));
    auto* page = h.find<SpellTimedPage>("class=SpellTimedPage");
    if (!page)
        state.SkipWithError("the timed page could not be built");
    return page;
}

bool flightInTheAir(qe::EngineHarness& h) {
    return h.find("text=+1") != nullptr;
}

void BM_TimedPageFrame(benchmark::State& state) {
    qe::EngineHarness h;
    SpellTimedPage* page = timedPage(h, state);
    if (!page)
        return;
    h.advance(0.5);  // textures uploaded, text rendered: the steady state
    startFlight(*page);
    if (!flightInTheAir(h)) {
        state.SkipWithError("\"cat\" started no score flight; is the word list in place?");
        return;
    }
    const bool withTiles = state.range(0) != 0;
    for (TimedLetterButton* tile : page->letterButtons)
        tile->setVisible(withTiles);
    state.SetLabel(withTiles ? "every tile on screen" : "tiles hidden");
    int frames = 0;
    for (auto _ : state) {
        h.step();
        // A flight lasts 0.86 s, about 52 frames; start the next one before it lands.
        if (++frames == 48) {
            state.PauseTiming();
            frames = 0;
            page->add_score_anim_finished(h.find("text=+1"));
            startFlight(*page);
            state.ResumeTiming();
        }
    }
    state.counters["triangles"] = static_cast<double>(h.renderer().trianglesLastFrame());
    state.counters["drawCalls"] = static_cast<double>(h.renderer().drawCallsLastFrame());
}

// A frame of the timed game between clock changes, untouched: only the time bars grow, a
// pixel every few ticks, beside the blinking prompt and the shaking check button. At one
// pixel a point and at the default window's scale (542 x 962). Counters: "frames_drawn",
// the share of frames that redrew any pixel (the others present nothing), and "redrawn",
// the share of the output redrawn per frame on average.
void BM_TimedPageBetweenClockChanges(benchmark::State& state) {
    qe::EngineHarness::Options options;
    options.pixelsPerPoint = static_cast<float>(state.range(0)) / 640;
    state.SetLabel(std::to_string(state.range(0)) + " pixels wide");
    qe::EngineHarness h(options);
    SpellTimedPage* page = timedPage(h, state);
    if (!page)
        return;
    h.advance(2.5);  // the page in, its first animations over
    RedrawCounters counters(h.renderer());
    for (auto _ : state) {
        // The clock is kept from running out; its label changes once a second regardless.
        if (page->countdown.remainTicks < page->countdown.totalTicks / 2)
            page->countdown.remainTicks = page->countdown.totalTicks;
        h.step();
        counters.count();
    }
    counters.report(state);
}

}  // namespace

BENCHMARK(BM_TimedPageBetweenClockChanges)->Arg(640)->Arg(542)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimedPageFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
