// The desktop host has no leaderboard service. Submissions leave a log line, so a finished
// game's report and the leaderboard buttons can be followed in the log.
#include "app/KvLeaderboard.h"

#include "base/Log.h"

bool KvLeaderboard::_isGameCenterAPIAvailable() {
    return false;
}

void KvLeaderboard::_auth() {}

void KvLeaderboard::_submitScore(const char* leaderboardId, int score) {
    qe::log("leaderboard %s: score %d submitted (no leaderboard service on this host)",
            leaderboardId ? leaderboardId : "(none)", score);
}

void KvLeaderboard::_showLeaderboard(const char* leaderboardId) {
    qe::log("leaderboard %s: nothing to show (no leaderboard service on this host)",
            leaderboardId ? leaderboardId : "(none)");
}
