// The desktop's answers to the game's host requests: leaving the app ends the run loop;
// the app market opens in the desktop's browser through xdg-open.
#pragma once

#include <functional>
#include <string>

#include "platform/HostServices.h"

class DesktopHostServices : public qe::HostServices {
public:
    // `onLeave` ends the host's run loop; it is called on the main thread.
    explicit DesktopHostServices(std::function<void()> onLeave);

    void leaveApp() override;
    // Starts the opener with `link` as its only argument (no shell), without waiting for
    // it. Nothing happens, apart from a log line, for an empty link or one that is not an
    // http, https or market address.
    void openAppMarket(const std::string& link) override;
    // Through SDL's clipboard, which needs the window: a headless run has none.
    bool copyToClipboard(const std::string& text) override;

    // The program started for links, looked up in PATH ("xdg-open" by default).
    void setOpener(std::string program) { opener_ = std::move(program); }

    // Whether `link` is a store link we hand to the opener.
    static bool isOpenableLink(const std::string& link);

private:
    std::function<void()> onLeave_;
    std::string opener_ = "xdg-open";
};
