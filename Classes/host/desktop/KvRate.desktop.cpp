// The desktop host opens the app's store page when the settings name one
// (QUORBLE_STORE_LINK); there is no default, so a public build opens nothing and says so
// in a toast.
#include "host/KvRate.h"

#include <string>

#include "base/Log.h"
#include "host/KvBuildSettings.h"
#include "platform/HostServices.h"
#include "util/LocalizedString.h"
#include "widgets/KvTipLabel.h"

namespace {

// The host hands the link to the desktop's opener: only web links go there, never a path
// or a scheme that would start something else.
bool isWebLink(const std::string& link) {
    return link.rfind("https://", 0) == 0 || link.rfind("http://", 0) == 0;
}

}  // namespace

void KvRate::go_to_ios_rate_page(const char*) {
    const std::string& link = KvBuildSettings::shared().value(KvBuildSetting::StoreLink);
    if (link.empty()) {
        qe::log("rate: no store link is configured (QUORBLE_STORE_LINK); nothing to open");
        KvTipLabel::showText(LocalizedString::sharedInstance()->getLocString("no_store_link"), nullptr);
        return;
    }
    if (!isWebLink(link)) {
        qe::log("rate: the configured store link is not an http(s) link; not opened");
        return;
    }
    qe::HostServices::shared().openAppMarket(link);
}
