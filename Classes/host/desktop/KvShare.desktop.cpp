// The desktop shares by putting the text on the clipboard, for the player to paste where
// they like, and says so in a toast. What it shares of a game is what happened in it, in
// the player's language.
#include "host/KvShare.h"

#include "data/SpellBoards.h"
#include "host/KvBuildSettings.h"
#include "platform/HostServices.h"
#include "util/LocalizedString.h"
#include "util/SpellPageStyle.h"
#include "widgets/KvTipLabel.h"

namespace {

// Replaces the first `token` of `text` with `value`.
std::string replaced(std::string text, const std::string& token, const std::string& value) {
    const auto at = text.find(token);
    if (at != std::string::npos)
        text.replace(at, token.size(), value);
    return text;
}

}  // namespace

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

std::string KvShare::result_text_at_native(SPELL_GAME_TYPE type, int score, bool newBest) {
    LocalizedString* strings = LocalizedString::sharedInstance();
    const SpellBoard* board = spellBoardForType(type);
    const std::string mode =
        board ? strings->getLocString(board->nameKey) : strings->getLocString("app_name");
    std::string text = replaced(
        strings->getLocalizedString(newBest ? "share_game_best" : "share_game", score), "{mode}", mode);
    const std::string& link = KvBuildSettings::shared().value(KvBuildSetting::ResultShareLink);
    if (!link.empty())
        text += " " + link;
    return text;
}
