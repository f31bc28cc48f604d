// An ad network: banners shown at a place on the screen, with outcomes to a listener.
//
// The ad information map carries the network's own options; kAdTypeKey and kSizeKey
// carry the ad type (0 a banner) and the network's size code as decimal texts.
#pragma once

#include <string>

#include "plugin/Plugin.h"

namespace qe {

enum class AdsPosition {
    Center = 0,
    Top = 1,
    TopLeft = 2,
    TopRight = 3,
    Bottom = 4,
    BottomLeft = 5,
    BottomRight = 6,
};

enum class AdsResultCode {
    Received = 0,
    ReceiveFailed = 1,
    NetworkError = 2,
    UnknownError = 3,
    Shown = 4,
    Dismissed = 5,
};

class AdsListener {
public:
    virtual ~AdsListener() = default;
    // What became of an ad request; called on the main thread.
    virtual void onAdsResult(AdsResultCode code, const std::string& message) = 0;
};

class AdsPlugin : public Plugin {
public:
    static constexpr const char* kAdTypeKey = "AdType";
    static constexpr const char* kSizeKey = "AdSize";

    // Hands over the account identifiers; keys are the network's own.
    virtual void configureDeveloperInfo(const PluginInfo& info) = 0;
    // Shows an ad described by `info` at `position`.
    virtual void showAds(const PluginInfo& info, AdsPosition position) = 0;
    // Hides the ad described by `info` (its ad type).
    virtual void hideAds(const PluginInfo& info) = 0;
    // The listener of outcomes, or null. Not owned; it must outlive the plug-in or be reset.
    void setAdsListener(AdsListener* listener) { listener_ = listener; }
    AdsListener* adsListener() const { return listener_; }

protected:
    // Delivers an outcome to the listener, if any.
    void notifyAdsResult(AdsResultCode code, const std::string& message) {
        if (listener_)
            listener_->onAdsResult(code, message);
    }

private:
    AdsListener* listener_ = nullptr;
};

}  // namespace qe
