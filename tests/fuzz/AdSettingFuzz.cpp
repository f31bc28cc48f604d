// The ad-setting server's answer is outside input: any body, of a good or a failed answer,
// is handled without harm, and the ads switch changes only for a JSON object whose
// "sl_84of" member is an integer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "ads/KvAdManager.h"
#include "ads/KvAdSetting.h"
#include "net/HttpResponse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    qe::HttpResponse response;
    response.succeeded = size % 7 != 0;
    response.status = response.succeeded ? 200 : 500;
    response.body.assign(reinterpret_cast<const char*>(data), size);
    auto* setting = KvAdSetting::sharedSetting();
    const bool before = setting->isShowAd();
    setting->onSettingFileRequestCompleted(nullptr, &response);
    if (!response.succeeded)
        fuzz::check(setting->isShowAd() == before, "a failed answer leaves the switch alone");
    fuzz::check(
        KvAdManager::sharedManager()->isAdOn() == setting->isShowAd() || setting->isShowAd() == before,
        "the manager follows a decision");
    setting->onSettingFileRequestCompleted(nullptr, nullptr);
    return 0;
}
