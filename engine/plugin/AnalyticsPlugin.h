// An analytics service: sessions, crash capture and named functions of the service.
#pragma once

#include <string>

#include "plugin/Plugin.h"

namespace qe {

class AnalyticsPlugin : public Plugin {
public:
    // Starts a session of the app identified by `appKey` (may be empty).
    virtual void startSession(const std::string& appKey) = 0;
    virtual void stopSession() = 0;
    // Whether the service records uncaught exceptions and crashes.
    virtual void setCaptureExceptions(bool capture) = 0;
    // How long, in milliseconds, the app may stay in the background and still continue the
    // same session when it returns.
    virtual void setSessionContinueMillis(long millis) = 0;
    // The version of the service's own library.
    virtual std::string sdkVersion() const = 0;
};

}  // namespace qe
