// The desktop shares by putting the text on the clipboard, for the player to paste where
// they like, and says so in a toast.
#include "app/KvShare.h"

#include "platform/HostServices.h"
#include "util/SpellLayout.h"
#include "widgets/KvTipLabel.h"

bool KvShare::available_at_native() {
    return true;
}

void KvShare::share_at_native(const char* text) {
    const bool chinese = spellLanguageIsChinese();
    const bool copied = qe::HostServices::shared().copyToClipboard(text ? text : "");
    const char* toast = copied ? (chinese ? "已复制到剪贴板" : "Copied to the clipboard")
                               : (chinese ? "无法使用剪贴板" : "The clipboard is not available");
    KvTipLabel::showText(toast, nullptr);
}
