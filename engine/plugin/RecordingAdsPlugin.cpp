/*
 * Turns each ad call into one line of text in a shared, ordered list and contacts no network; the
 * listener hears nothing until deliverResult() is called.
 */
#include "plugin/RecordingAdsPlugin.h"

namespace qe {

void RecordingAdsPlugin::setDebugMode(bool debug) {
    calls_.push_back(std::string("setDebugMode ") + (debug ? "true" : "false"));
}

void RecordingAdsPlugin::configureDeveloperInfo(const PluginInfo& info) {
    calls_.push_back("configureDeveloperInfo " + describePluginInfo(info));
}

void RecordingAdsPlugin::showAds(const PluginInfo& info, AdsPosition position) {
    // The position is written as its enum number, so BottomRight ends the line with "at 6".
    calls_.push_back("showAds " + describePluginInfo(info) + " at " +
                     std::to_string(static_cast<int>(position)));
}

void RecordingAdsPlugin::hideAds(const PluginInfo& info) {
    calls_.push_back("hideAds " + describePluginInfo(info));
}

}  // namespace qe
