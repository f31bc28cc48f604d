/*
 * Builds the shared text by joining the lead and the configured link, and stops early when sharing
 * is unavailable or the link is empty.
 */
#include "app/KvShare.h"

#include <string>

#include "app/KvBuildSettings.h"
#include "base/Log.h"

void KvShare::shareResult(const char* lead) {
    if (!available())
        return;
    const std::string& link = KvBuildSettings::shared().value(KvBuildSetting::ResultShareLink);
    if (link.empty()) {
        qe::log("share: no result share link is set (%s); nothing shared",
                KvBuildSettings::name(KvBuildSetting::ResultShareLink));
        return;
    }
    // The joined temporary lives until share returns.
    share((std::string(lead ? lead : "") + link).c_str());
}
