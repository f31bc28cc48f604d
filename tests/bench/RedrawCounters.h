// What a page benchmark's frames redraw: counted frame by frame, then set as the counters
// "frames_drawn" (the share of frames that redrew any pixel; the others present nothing)
// and "redrawn" (the share of the output redrawn per frame, on average).
#pragma once

#include <benchmark/benchmark.h>

#include "render/Renderer.h"

class RedrawCounters {
public:
    explicit RedrawCounters(const qe::Renderer& renderer) : renderer_(renderer) {
        const SDL_Point out = renderer.outputPixelSize();
        pixels_ = static_cast<double>(out.x) * out.y;
    }
    // After each frame.
    void count() {
        const auto changed = static_cast<double>(renderer_.pixelsRedrawnLastFrame());
        frames_ += 1;
        drawn_ += changed > 0 ? 1 : 0;
        redrawn_ += pixels_ > 0 ? changed / pixels_ : 0;
    }
    void report(benchmark::State& state) const {
        state.counters["frames_drawn"] = frames_ > 0 ? drawn_ / frames_ : 0;
        state.counters["redrawn"] = frames_ > 0 ? redrawn_ / frames_ : 0;
    }

private:
    const qe::Renderer& renderer_;
    double pixels_ = 0;
    double frames_ = 0, drawn_ = 0, redrawn_ = 0;
};
