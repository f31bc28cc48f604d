// Asks the ad-setting server whether banner ads are shown and hands the answer to the ad
// manager (KvAdManager::setShowAd), which applies it at the next result page.
//
// The server's document is a JSON object of at least two members; its integer member
// "sl_84of" decides: non-zero shows ads, 0 hides them. One GET per getSettingFromServer(),
// no retry and no cache; the answer is handled on the main thread by the director's frame
// loop. With no server configured (the build setting QUORBLE_AD_SETTING_URL, KvBuildSettings)
// nothing is requested.
#pragma once

#include <string>

#include "base/Ref.h"
#include "net/HttpResponse.h"

namespace qe {
class HttpClient;
}

class KvAdSetting : public qe::Ref {
public:
    // The one instance, made on first use and kept until the process ends.
    static KvAdSetting* sharedSetting();

    // Sends one request for the document and returns at once; the answer arrives in
    // onSettingFileRequestCompleted.
    void getSettingFromServer();
    // Handles the server's answer (main thread); `response` may be null.
    void onSettingFileRequestCompleted(qe::HttpClient* client, const qe::HttpResponse* response);

    // The last decision taken from the server (true until one arrives).
    bool isShowAd() const { return m_is_show_ad; }

    // The server's base URL, an http(s) URL without a trailing slash; the request goes to
    // base + "/ad_setting_json". Empty switches the request off. Read from the build
    // settings at creation; tests point it at their own server.
    void setBaseUrl(std::string url) { baseUrl_ = std::move(url); }
    const std::string& baseUrl() const { return baseUrl_; }
    // Seconds the request waits for the connection (30 unless a test shortens it).
    void setConnectTimeout(double seconds) { connectTimeout_ = seconds; }

private:
    KvAdSetting();

    bool m_is_show_ad = true;
    std::string baseUrl_;
    double connectTimeout_ = 30.0;
};
