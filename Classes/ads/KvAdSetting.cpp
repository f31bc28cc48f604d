#include "ads/KvAdSetting.h"

#include <json/json.h>

#include <exception>
#include <memory>
#include <sstream>

#include "ads/KvAdManager.h"
#include "base/Log.h"
#include "host/KvBuildSettings.h"
#include "net/HttpClient.h"
#include "util/TimeUtility.h"

namespace {

constexpr const char* kRequestTag = "request_game_setting_file";
constexpr const char* kDocumentPath = "/ad_setting_json";
// The document is a few dozen bytes; anything far larger is not it.
constexpr std::size_t kMaxDocumentBytes = 64 * 1024;

// The document as a JSON value, or nothing when it does not parse. Comments are allowed;
// text after a zero byte is not part of the document.
std::unique_ptr<Json::Value> parseDocument(const std::string& body) {
    const std::string text = body.substr(0, body.find('\0'));
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = true;
    auto document = std::make_unique<Json::Value>();
    std::string errors;
    std::istringstream in(text);
    // The reader throws, rather than failing, on nesting past its depth limit ("[[[[..."):
    // an answer of the server must never end the game.
    try {
        if (!Json::parseFromStream(builder, in, document.get(), &errors))
            return nullptr;
    } catch (const std::exception& error) {
        qe::log("KvAdSetting: the ad setting document cannot be read: %s", error.what());
        return nullptr;
    }
    return document;
}

}  // namespace

KvAdSetting* KvAdSetting::sharedSetting() {
    static KvAdSetting* instance = new KvAdSetting();
    return instance;
}

KvAdSetting::KvAdSetting() : baseUrl_(KvBuildSettings::shared().value(KvBuildSetting::AdSettingUrl)) {}

void KvAdSetting::getSettingFromServer() {
    TimeUtility::sharedUtility()->startTiming(0);
    TimeUtility::sharedUtility()->startTiming(1);
    auto& client = qe::HttpClient::shared();
    client.setConnectTimeout(connectTimeout_);
    qe::log("--- GET SETTING FROM SERVER ----");
    if (baseUrl_.empty()) {
        qe::log("KvAdSetting: no ad-setting server is configured (QUORBLE_AD_SETTING_URL); no request");
        return;
    }
    const std::string url = baseUrl_ + kDocumentPath;
    qe::log("req_url:%s", url.c_str());
    qe::HttpRequestOptions options;
    options.tag = kRequestTag;
    options.connectTimeoutSeconds = connectTimeout_;
    options.maxBodyBytes = kMaxDocumentBytes;
    // The instance lives until the process ends, so the handler may keep `this`.
    client.get(
        url,
        [this, &client](const qe::HttpResponse& response) {
            onSettingFileRequestCompleted(&client, &response);
        },
        options);
}

void KvAdSetting::onSettingFileRequestCompleted(qe::HttpClient*, const qe::HttpResponse* response) {
    qe::log("-------- RESPONSE 23-------");
    TimeUtility::sharedUtility()->stopTime(1);
    if (!response) {
        qe::log("KvAdSetting:onSettingFileRequestCompleted reponse null");
        return;
    }
    if (!response->succeeded) {
        qe::log("KvAdSetting:onSettingFileRequestCompleted response failed");
        return;
    }
    qe::log("buffer str :%s", response->body.c_str());
    const auto document = parseDocument(response->body);
    if (!document) {
        qe::log("parse ad setting file error!\n");
        return;
    }
    if (!document->isObject()) {
        // An array or a bare value says nothing about ads: keep the switch as it is.
        qe::log("KvAdSetting: the ad setting document is not a JSON object; the ads switch is unchanged");
    } else if (document->size() > 1) {
        const Json::Value& flag = (*document)["sl_84of"];
        const bool show = flag.isConvertibleTo(Json::intValue) && flag.asInt() != 0;
        m_is_show_ad = show;
        qe::log(show ? "## RESPONSE: SHOW AD ##" : "## RESPONSE: HIDE AD ##");
        qe::log("ADS m_is_show_ad:%d", m_is_show_ad ? 1 : 0);
        KvAdManager::sharedManager()->setShowAd(m_is_show_ad);
    }
    TimeUtility::sharedUtility()->stopTime(0);
}
