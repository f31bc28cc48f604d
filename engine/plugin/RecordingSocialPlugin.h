// A social plug-in for tests: records each call as a line, e.g.
// "configureDeveloperInfo WeiboAppKey=...", "share text=hello"; deliverResult() plays
// the network's answer to the result listener.
#pragma once

#include <string>
#include <vector>

#include "plugin/SocialPlugin.h"

namespace qe {

class RecordingSocialPlugin : public SocialPlugin {
public:
    void setDebugMode(bool debug) override;
    void configureDeveloperInfo(const PluginInfo& info) override;
    void share(const PluginInfo& info) override;

    // Sends an outcome to the listener as the network would after a share.
    void deliverResult(ShareResultCode code, const std::string& message) { notifyShareResult(code, message); }
    const std::vector<std::string>& calls() const { return calls_; }

private:
    std::vector<std::string> calls_;
};

}  // namespace qe
