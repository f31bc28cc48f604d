// What both run modes set up before the application launches and take down after it:
// files, the log, the language, the seed and the host services.
#pragma once

#include <memory>
#include <string>

#include "HostOptions.h"
#include "core/RunLoop.h"
#include "platform/Application.h"

namespace qe {
class EngineDriver;
class Renderer;
}  // namespace qe

class HostSession {
public:
    // Sets up files, log, language and host services from `options`. `headless` picks
    // the silent sound back end and log-only message boxes.
    HostSession(const HostOptions& options, bool headless);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // Makes the application the options ask for and starts its run loop, which runs the
    // launch handler (with the seed applied around it). The host sets the view's frame
    // size first. False, with a log line, when it refuses to launch.
    bool launch();
    qe::Application* application() const { return app_.get(); }
    // The loop the host runs frames through; null before launch().
    qe::RunLoop* loop() const { return loop_.get(); }

    // Set by HostServices::leaveApp() (and the window's close button).
    bool leaveRequested() const { return leave_; }
    void requestLeave() { leave_ = true; }

    // Whether the asset root is a whole asset tree; when not, says so on standard error with
    // the folder and the reason.
    bool assetsReady() const;

    // Plays the --script file through `driver`: one frame first, so the first page is on
    // stage before the script looks for nodes; the script's focus changes pause and resume
    // the loop as the window's do. False when a line failed, each named on standard error.
    bool playScript(qe::EngineDriver& driver) const;

    // Writes --screenshot / --dump of the running page; false when one of them failed,
    // which standard error then names with its path and the reason.
    bool writeExitFiles(qe::Renderer* renderer) const;

    // The folder of the log file: the data folder when the flag or the environment names
    // one, else the user's state folder ($XDG_STATE_HOME/quorble/), made when missing.
    static std::string logDir(const HostOptions& options);

private:
    const HostOptions& options_;
    std::unique_ptr<qe::Application> app_;
    std::unique_ptr<qe::RunLoop> loop_;
    bool leave_ = false;
};
