// An analytics plug-in for tests: records each call as a line, e.g. "startSession key",
// "setSessionContinueMillis 10000", "callFunction startSessionWithParams string:k int:0".
#pragma once

#include <string>
#include <vector>

#include "plugin/AnalyticsPlugin.h"

namespace qe {

class RecordingAnalyticsPlugin : public AnalyticsPlugin {
public:
    void setDebugMode(bool debug) override;
    void callFunction(const std::string& function, const std::vector<PluginParam>& params) override;
    void startSession(const std::string& appKey) override;
    void stopSession() override;
    void setCaptureExceptions(bool capture) override;
    void setSessionContinueMillis(long millis) override;
    std::string sdkVersion() const override { return "recording-1.0"; }

    const std::vector<std::string>& calls() const { return calls_; }

private:
    std::vector<std::string> calls_;
};

}  // namespace qe
