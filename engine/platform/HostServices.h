// What the game asks of the program that hosts it: leave the app, open the app's page in
// the app market, put a text on the clipboard. The desktop host and the phone host each install their own;
// until one does, a default logs each request and does nothing else.
#pragma once

#include <memory>
#include <string>

namespace qe {

class HostServices {
public:
    virtual ~HostServices() = default;

    // Ends the app (the desktop host leaves its run loop).
    virtual void leaveApp();
    // Opens the app market at `link` (a store link; may be empty when none is configured).
    virtual void openAppMarket(const std::string& link);
    // Puts `text` on the desktop's clipboard; false (with a log line) when there is none.
    virtual bool copyToClipboard(const std::string& text);

    // The installed services, or the logging default.
    static HostServices& shared();
    // Installs the host's services; null puts the default back. References obtained from
    // shared() before the call dangle afterwards.
    static void install(std::unique_ptr<HostServices> services);
};

}  // namespace qe
