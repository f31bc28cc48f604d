#include "HostSession.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include "ApplicationFactory.h"
#include "DesktopHostServices.h"
#include "InstallLayout.h"
#include "audio/AudioEngine.h"
#include "audio/SilentAudioBackend.h"
#include "base/AppIdentity.h"
#include "base/Log.h"
#include "core/Director.h"
#include "devtools/EngineDriver.h"
#include "devtools/InputScript.h"
#include "devtools/NodeInspector.h"
#include "devtools/ScriptRunner.h"
#include "platform/FileUtils.h"
#include "platform/HostServices.h"
#include "platform/Language.h"
#include "platform/MessageBox.h"
#include "scene/Scene.h"
#include "speech/SpeechSynthesizer.h"

std::string HostSession::logDir(const HostOptions& options) {
    // A data folder named by the flag or the environment (tests, scripted runs) keeps its
    // run's log beside its files; the player's own log is state, kept apart from the data.
    const std::string dataVariable = qe::appIdentity().envPrefix + "DATA_DIR";
    const char* dataEnv = std::getenv(dataVariable.c_str());
    if (!options.dataDir.empty() || (dataEnv && *dataEnv))
        return qe::FileUtils::shared().writablePath();
    const std::string dir = qe::FileUtils::defaultStateDir();
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error)
        std::fprintf(stderr, "quorble: cannot create the log folder %s: %s\n", dir.c_str(),
                     error.message().c_str());
    return dir;
}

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
    qe::setLogSink(
        std::make_shared<qe::FileLogSink>(logDir(options) + qe::appIdentity().logFileName, options.verbose));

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

bool HostSession::assetsReady() const {
    const std::string& root = qe::FileUtils::shared().assetRoot();
    std::error_code error;
    const auto status = std::filesystem::status(root, error);
    std::string why;
    if (error)
        why = error.message();
    else if (!std::filesystem::is_directory(status))
        why = "not a folder";
    else if (!std::filesystem::is_regular_file(std::filesystem::path(root) / "asset-aliases.txt", error))
        why =
            "no asset-aliases.txt in it, so it is no whole asset tree (build quorble_content, or name "
            "another with --assets)";
    if (why.empty())
        return true;
    std::fprintf(stderr, "quorble: cannot use the assets in %s: %s\n", root.c_str(), why.c_str());
    return false;
}

namespace {

// Passes every line on to the sink it stands in for and keeps them, so a failed write can
// be told on standard error with the reason its writer logged.
class KeepingSink : public qe::LogSink {
public:
    explicit KeepingSink(std::shared_ptr<qe::LogSink> next) : next_(std::move(next)) {}
    void write(const std::string& line) override {
        next_->write(line);
        std::lock_guard lock(mutex_);
        kept_ += (kept_.empty() ? "" : "; ") + line;
    }
    // The lines since the last call, joined.
    std::string take() {
        std::lock_guard lock(mutex_);
        return std::exchange(kept_, std::string());
    }

private:
    std::shared_ptr<qe::LogSink> next_;
    std::mutex mutex_;
    std::string kept_;
};

bool told(bool written, const char* what, const std::string& path, KeepingSink& sink) {
    const std::string why = sink.take();
    if (!written)
        std::fprintf(stderr, "quorble: the %s %s was not written: %s\n", what, path.c_str(), why.c_str());
    return written;
}

}  // namespace

bool HostSession::playScript(qe::EngineDriver& driver) const {
    driver.setFocusHandler([this](bool gained) {
        if (qe::RunLoop* loop = loop_.get())
            gained ? loop->resume() : loop->pause();
    });
    qe::ScriptRunner runner(driver);
    driver.stepFrame(qe::ScriptRunner::kFrame);
    const bool ok = runner.run(qe::InputScript::load(options_.scriptPath));
    for (const auto& e : runner.errors())
        std::fprintf(stderr, "quorble: %s line %d: %s\n", options_.scriptPath.c_str(), e.line,
                     e.message.c_str());
    return ok;
}

bool HostSession::writeExitFiles(qe::Renderer* renderer) const {
    const std::shared_ptr<qe::LogSink> previous = qe::logSink();
    auto sink = std::make_shared<KeepingSink>(previous);
    qe::setLogSink(sink);
    bool ok = true;
    if (!options_.screenshotPath.empty()) {
        const bool written = renderer && qe::EngineDriver::savePng(*renderer, options_.screenshotPath);
        ok = told(written, "screenshot", options_.screenshotPath, *sink) && ok;
    }
    if (!options_.dumpPath.empty()) {
        const bool written =
            qe::NodeInspector::writeDump(qe::Director::shared().runningScene(), options_.dumpPath);
        ok = told(written, "dump", options_.dumpPath, *sink) && ok;
    }
    qe::setLogSink(previous);
    return ok;
}
