// The phone host's share calls: the host activity offers no share sheet.
#include "host/KvShare.h"

#include "base/Log.h"
#include "host/KvBuildSettings.h"

namespace {
// The number is part of the sentence: it does not follow the score.
constexpr const char* kShareSentence = "终于破纪录了, 12382分! ZIREDIZ ";
}  // namespace

bool KvShare::available_at_native() {
    return false;
}

void KvShare::share_at_native(const char*) {}

std::string KvShare::result_text_at_native(SPELL_GAME_TYPE, int, bool) {
    const std::string& link = KvBuildSettings::shared().value(KvBuildSetting::ResultShareLink);
    if (link.empty()) {
        qe::log("share: no result share link is set (%s); nothing shared",
                KvBuildSettings::name(KvBuildSetting::ResultShareLink));
        return {};
    }
    return kShareSentence + link;
}
