// Host services for tests: records each request as a line, "leaveApp",
// "openAppMarket <link>" or "copyToClipboard <text>", and does nothing else.
#pragma once

#include <string>
#include <vector>

#include "platform/HostServices.h"

namespace qe {

class RecordingHostServices : public HostServices {
public:
    void leaveApp() override { calls_.push_back("leaveApp"); }
    void openAppMarket(const std::string& link) override { calls_.push_back("openAppMarket " + link); }
    bool copyToClipboard(const std::string& text) override {
        calls_.push_back("copyToClipboard " + text);
        return true;
    }

    const std::vector<std::string>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    std::vector<std::string> calls_;
};

}  // namespace qe
