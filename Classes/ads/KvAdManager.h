// Banner ads through the ad-network plug-ins of the plug-in bridge.
//
// The networks to rotate through are a setting (QUORBLE_AD_NETWORKS, plug-in names in
// order), and so are their account identifiers. At creation the manager loads the plug-in of
// each known network and hands it its identifiers; a network whose identifiers are missing
// or malformed stays off (one log line, no half-configured plug-in). Each startShowAds()
// shows the banner of the next network in turn, wrapping after the last, and the place in
// the rotation is kept in the stored settings ("KVAD_NUMBER_KEY") across runs.
//
// The desktop build registers no ad plug-in, so nothing is shown there and the calls are
// only logged.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"

namespace qe {
class AdsPlugin;
}

class KvAdManager : public qe::Ref {
public:
    // The one instance, made on first use (which runs init()) and never destroyed.
    static KvAdManager* sharedManager();

    // Creation: reads the network list and identifiers, the stored rotation index (one
    // that names no network counts as 0) and loads the plug-ins. sharedManager() runs it
    // once; running it again starts over as a new launch would.
    bool init();

    // The global switch; showing and hiding do nothing while it is off.
    void setShowAd(bool isShow);
    bool isAdOn() const { return m_is_ad_on; }
    // Shows the next network's banner (a result page has entered the stage).
    void startShowAds();
    // Hides the banner shown last (the result page starts to leave).
    void stopShowAds();
    // Hides the last banner, shows the current network's and advances the rotation. The
    // argument (a tick's elapsed time) is not used.
    void refresh_ad_platform(float dt);
    // Shows the banner of the network at the current place of the rotation, if loaded.
    void switchToCurrentADPlatform();

    const std::vector<std::string>& platforms() const { return adPlatforms; }
    int currentPlatformIndex() const { return currentPlatform; }

private:
    KvAdManager() = default;
    ~KvAdManager() override;
    qe::AdsPlugin** fieldFor(const std::string& name);
    void unloadAll();

    std::vector<std::string> adPlatforms;
    int currentPlatform = 0;
    int platformCount = 0;
    qe::AdsPlugin* showingAds = nullptr;
    qe::AdsPlugin* admobAds = nullptr;
    qe::AdsPlugin* gdtAds = nullptr;
    qe::AdsPlugin* bunionAds = nullptr;
    qe::AdsPlugin* iAdAds = nullptr;
    bool m_is_ad_on = true;
};
