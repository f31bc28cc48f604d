#include "ads/KvAdSetting.h"

#include <climits>
#include <optional>
#include <set>
#include <string>

#include "ads/KvAdManager.h"
#include "base/JsonDocument.h"
#include "base/Log.h"
#include "host/KvBuildSettings.h"
#include "net/HttpClient.h"
#include "util/TimeUtility.h"

namespace {

constexpr const char* kRequestTag = "request_game_setting_file";
constexpr const char* kDocumentPath = "/ad_setting_json";
// The document is a few dozen bytes; anything far larger is not it.
constexpr std::size_t kMaxDocumentBytes = 64 * 1024;

// The deepest nesting of arrays and objects read; a deeper answer is unreadable.
constexpr int kMaxDepth = 1000;

// The document as a JSON value, or nothing (with a log line) when it does not parse. Comments
// are allowed; text after a zero byte is not part of the document.
std::optional<qe::JsonValue> parseDocument(const std::string& body) {
    qe::JsonError error;
    std::optional<qe::JsonValue> document = qe::readJson(body.substr(0, body.find('\0')), kMaxDepth, error);
    if (!document) {
        qe::log("KvAdSetting: the ad setting document cannot be read: line %d, column %d: %s", error.line,
                error.column, error.what.c_str());
    }
    return document;
}

// Names of the object's members, each counted once.
std::size_t memberNames(const qe::JsonValue& object) {
    std::set<std::string> names;
    for (const auto& member : object.members())
        names.insert(member.first);
    return names.size();
}

// Whether the switch's value says to show ads: a non-zero whole part of a number within an
// int's range, or true; null, a missing value, a text, an array or an object say no.
bool saysShow(const qe::JsonValue* flag) {
    if (!flag)
        return false;
    if (flag->type() == qe::JsonValue::Type::Boolean)
        return flag->boolean();
    return flag->type() == qe::JsonValue::Type::Number && flag->number() >= INT_MIN &&
           flag->number() <= INT_MAX && static_cast<int>(flag->number()) != 0;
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
    } else if (memberNames(*document) > 1) {
        const bool show = saysShow(document->member("sl_84of"));
        m_is_show_ad = show;
        qe::log(show ? "## RESPONSE: SHOW AD ##" : "## RESPONSE: HIDE AD ##");
        qe::log("ADS m_is_show_ad:%d", m_is_show_ad ? 1 : 0);
        KvAdManager::sharedManager()->setShowAd(m_is_show_ad);
    }
    TimeUtility::sharedUtility()->stopTime(0);
}
