// An ad plug-in for tests: records each call as a line, e.g.
// "configureDeveloperInfo AppID=1,BannerPosID=2", "showAds AdSize=20,AdType=0 at 4",
// "hideAds AdType=0"; deliverResult() plays the network's answer to the listener.
#pragma once

#include <string>
#include <vector>

#include "plugin/AdsPlugin.h"

namespace qe {

class RecordingAdsPlugin : public AdsPlugin {
public:
    void setDebugMode(bool debug) override;
    void configureDeveloperInfo(const PluginInfo& info) override;
    void showAds(const PluginInfo& info, AdsPosition position) override;
    void hideAds(const PluginInfo& info) override;

    // Sends an outcome to the listener as the network would.
    void deliverResult(AdsResultCode code, const std::string& message) { notifyAdsResult(code, message); }
    const std::vector<std::string>& calls() const { return calls_; }

private:
    std::vector<std::string> calls_;
};

}  // namespace qe
