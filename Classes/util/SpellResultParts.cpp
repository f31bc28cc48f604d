/*
 * Helpers for result pages: picture paths built from the colour theme, a bounded text copy, and
 * sharing, which goes ahead only when the host offers it and a link is set.
 */
#include "util/SpellResultParts.h"

#include <cstring>

#include "app/KvBuildSettings.h"
#include "app/KvShare.h"
#include "base/Log.h"

namespace {
// The number is part of the sentence: it does not follow the score.
constexpr const char* kShareSentence = "终于破纪录了, 12382分! ZIREDIZ ";
}  // namespace

std::string spellScorePicture(const char* kind, SPELL_BTN_COLOR color, const char* suffix) {
    return std::string("c/score/score_") + kind + "_" + spellBtnTheme(color).colorWord + suffix + ".png";
}

// Needs a capacity of at least 1, because the closing zero is always written.
void spellCopyText(char* dest, std::size_t capacity, const char* src, const char* owner) {
    std::size_t n = src != nullptr ? std::strlen(src) : 0;
    if (n >= capacity) {
        n = capacity - 1;
        // Steps back while the first dropped byte is a UTF-8 continuation byte. "得到" has 6 bytes:
        // with capacity 6, n goes from 5 to 3 and "得" is kept whole.
        while (n > 0 && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80)
            --n;
        qe::log("%s: a text of %zu bytes cut to %zu", owner, std::strlen(src), n);
    }
    if (n > 0)
        std::memcpy(dest, src, n);
    dest[n] = '\0';
}

std::string spellResultShareText() {
    return std::string(kShareSentence) + KvBuildSettings::shared().value(KvBuildSetting::ResultShareLink);
}

void spellShareResult() {
    if (!KvShare::available())
        return;
    if (!KvBuildSettings::shared().has(KvBuildSetting::ResultShareLink)) {
        qe::log("share: no result share link is set (%s); nothing shared",
                KvBuildSettings::name(KvBuildSetting::ResultShareLink));
        return;
    }
    KvShare::share(spellResultShareText().c_str());
}
