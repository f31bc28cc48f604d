// A social network: shares a post and reports the outcome to a listener.
#pragma once

#include <string>

#include "plugin/Plugin.h"

namespace qe {

// Outcome of a share; 0 is success.
enum class ShareResultCode {
    Success = 0,
    Fail = 1,
    Cancel = 2,
    Timeout = 3,
};

class ShareResultListener {
public:
    virtual ~ShareResultListener() = default;
    // The outcome of a share, with the network's message; called on the main thread.
    virtual void onShareResult(ShareResultCode code, const std::string& message) = 0;
};

class SocialPlugin : public Plugin {
public:
    // Hands over the app's key, secret and redirect link; keys are the network's own.
    virtual void configureDeveloperInfo(const PluginInfo& info) = 0;
    // Starts a share of `info` (text, picture...; keys are the network's own). The outcome
    // arrives later at the listener.
    virtual void share(const PluginInfo& info) = 0;
    // The listener of outcomes, or null. Not owned; it must outlive the plug-in or be reset.
    void setResultListener(ShareResultListener* listener) { listener_ = listener; }
    ShareResultListener* resultListener() const { return listener_; }

protected:
    // Delivers an outcome to the listener, if any.
    void notifyShareResult(ShareResultCode code, const std::string& message) {
        if (listener_)
            listener_->onShareResult(code, message);
    }

private:
    ShareResultListener* listener_ = nullptr;
};

}  // namespace qe
