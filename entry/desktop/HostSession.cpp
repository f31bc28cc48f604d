#include "HostSession.h"

#include <cstdlib>
#include <memory>

#include "ApplicationFactory.h"
#include "DesktopHostServices.h"
#include "InstallLayout.h"
#include "audio/AudioEngine.h"
#include "audio/SilentAudioBackend.h"
#include "base/AppIdentity.h"
#include "base/Log.h"
#include "core/Director.h"
#include "devtools/EngineDriver.h"
#include "devtools/NodeInspector.h"
#include "platform/FileUtils.h"
#include "platform/HostServices.h"
#include "platform/Language.h"
#include "platform/MessageBox.h"
#include "scene/Scene.h"
#include "speech/SpeechSynthesizer.h"

HostSession::HostSession(const HostOptions& options, bool headless) : options_(options) {
    auto& files = qe::FileUtils::shared();
    if (!options.assetDir.empty()) {
        files.setAssetRoot(options.assetDir);
    } else if (const char* env = std::getenv("QUORBLE_ASSETS"); !env || !*env) {
        // An installed binary reads the assets installed with it; a build tree keeps its own.
        if (const std::string installed = installedAssetRoot(); !installed.empty())
            files.setAssetRoot(installed);
    }
    if (!options.dataDir.empty())
        files.setWritableDir(options.dataDir);

    // The file sink also echoes to standard error (-v), and falls back to it when the file
    // cannot be opened or appended to, without writing a line there twice.
    qe::setLogSink(std::make_shared<qe::FileLogSink>(files.writablePath() + qe::appIdentity().logFileName,
                                                     options.verbose));

    if (!options.lang.empty())
        qe::Application::setLanguageOverride(qe::languageFromName(options.lang));
    if (headless) {
        // No device: nothing plays (and nothing played is kept: a long run would hold every
        // word's speech), and speech is waited for so that a script's clock, which runs
        // ahead of the speech worker, sees it in the next frame.
        qe::AudioEngine::shared().setBackend(std::make_unique<qe::SilentAudioBackend>());
        qe::SpeechSynthesizer::shared().setWaitsInPump(true);
    }
    qe::MessageBox::setHeadless(headless);
    qe::HostServices::install(std::make_unique<DesktopHostServices>([this] {
        requestLeave();
        qe::Director::shared().end();
    }));
    qe::log("host: assets in %s, data in %s", files.assetRoot().c_str(), files.writablePath().c_str());
}

HostSession::~HostSession() {
    qe::Director::shared().reset();
    loop_.reset();
    app_.reset();
    qe::HostServices::install(nullptr);
    qe::SpeechSynthesizer::shared().shutdown();
    qe::AudioEngine::shared().shutdown();
    qe::setLogSink(nullptr);
}

bool HostSession::launch() {
    app_ = options_.showcase ? makeShowcaseApplication() : makeGameApplication();
    loop_ = std::make_unique<qe::RunLoop>(*app_);
    if (options_.seed)
        srand48(*options_.seed);
    const bool launched = loop_->start();
    // The game seeds itself with the time at launch; the flag wins over that.
    if (options_.seed)
        srand48(*options_.seed);
    return launched;
}

bool HostSession::writeExitFiles(qe::Renderer* renderer) const {
    bool ok = true;
    if (!options_.screenshotPath.empty()) {
        ok = renderer && qe::EngineDriver::savePng(*renderer, options_.screenshotPath) && ok;
    }
    if (!options_.dumpPath.empty()) {
        ok = qe::NodeInspector::writeDump(qe::Director::shared().runningScene(), options_.dumpPath) && ok;
    }
    return ok;
}
