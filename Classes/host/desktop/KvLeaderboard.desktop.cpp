// The desktop has no leaderboard service, so it keeps its own boards: every submitted score
// goes to the local board of its id (LocalLeaderboard), and showing a board pushes a page
// with its ten best scores.
#include "host/KvLeaderboard.h"

#include "base/Log.h"
#include "core/Director.h"
#include "leaderboard/LocalLeaderboard.h"
#include "leaderboard/SpellLeaderboardPage.h"
#include "scene/FadeTransition.h"
#include "util/SpellPageStyle.h"

bool KvLeaderboard::_isGameCenterAPIAvailable() {
    return true;
}

void KvLeaderboard::_auth() {}

void KvLeaderboard::_submitScore(const char* leaderboardId, int score) {
    if (!leaderboardId || !*leaderboardId) {
        qe::log("leaderboard: a score without a board id is not kept");
        return;
    }
    if (LocalLeaderboard::shared().submit(leaderboardId, score))
        qe::log("leaderboard %s: score %d submitted to the local board", leaderboardId, score);
}

void KvLeaderboard::_keepLocalScore(const char* boardId, int score) {
    _submitScore(boardId, score);
}

void KvLeaderboard::_showLeaderboard(const char* leaderboardId) {
    if (!leaderboardId || !*leaderboardId) {
        qe::log("leaderboard: no board id to show");
        return;
    }
    qe::Director::shared().pushScene(qe::FadeTransition::create(
        kSpellPageFadeSeconds, SpellLeaderboardPage::scene(leaderboardId), kSpellFadeColor));
}
