#include "HeadlessHost.h"

#include <cstdio>
#include <memory>

#include "HostSession.h"
#include "base/Log.h"
#include "core/Director.h"
#include "devtools/EngineDriver.h"
#include "devtools/ScriptRunner.h"
#include "render/OffscreenRenderer.h"

namespace {

// Without a script the run shows the first page for this long, then exits.
constexpr float kUnscriptedSeconds = 1.0f;

}  // namespace

int runHeadless(const HostOptions& options) {
    HostSession session(options, true);
    if (!session.assetsReady())
        return 1;
    const qe::Size view(options.viewWidth, options.viewHeight);
    // One pixel a point unless a window size is asked for: the view then letterboxes into
    // that many pixels, scaled as in a window of that size.
    const auto output = options.windowWidth > 0 ? std::make_unique<qe::OffscreenRenderer>(
                                                      options.windowWidth, options.windowHeight, view)
                                                : std::make_unique<qe::OffscreenRenderer>(view, 1);
    qe::OffscreenRenderer& renderer = *output;
    if (!renderer.ok()) {
        std::fprintf(stderr, "quorble: cannot create the offscreen renderer (see the log)\n");
        return 1;
    }
    // Frames are not drawn: game time runs as fast as the logic goes, and a screenshot
    // draws the stage when it is taken.
    auto& director = qe::Director::shared();
    director.setWinSize(view);
    director.view().setFrameSize(view);
    director.setRenderer(nullptr);
    if (!session.launch())
        return 1;

    qe::EngineDriver driver(&renderer);
    bool scriptOk = true;
    if (!options.scriptPath.empty())
        scriptOk = session.playScript(driver);
    else
        qe::ScriptRunner(driver).wait(kUnscriptedSeconds);
    const bool filesOk = session.writeExitFiles(&renderer);
    return scriptOk && filesOk ? 0 : 1;
}
