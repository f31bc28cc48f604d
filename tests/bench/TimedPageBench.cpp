// One frame of the timed game (actions, the countdown tick and drawing into the offscreen
// software renderer at 640 x 1136): all fourteen tiles, the shaking check button, the
// blinking prompt and a score flight in the air. Goal: under 1.5 ms a frame. The second
// run hides the tiles, so the two show what the tiles cost and what the rest of the page does.
#include <benchmark/benchmark.h>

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

bool flightInTheAir(qe::EngineHarness& h) {
    return h.find("text=+1") != nullptr;
}

void BM_TimedPageFrame(benchmark::State& state) {
    qe::EngineHarness h;
    qe::Director::shared().setClearColor({232 / 255.0f, 228 / 255.0f, 216 / 255.0f, 1});
    h.runScene(SpellTimedPage::scene(SPELL_GAME_TIMED));
    auto* page = h.find<SpellTimedPage>("class=SpellTimedPage");
    if (!page) {
        state.SkipWithError("the timed page could not be built");
        return;
    }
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

}  // namespace

BENCHMARK(BM_TimedPageFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
