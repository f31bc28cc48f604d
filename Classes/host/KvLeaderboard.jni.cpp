// The phone host's leaderboard calls: the host activity offers no leaderboard service.
#include "host/KvLeaderboard.h"

bool KvLeaderboard::_isGameCenterAPIAvailable() {
    return false;
}

void KvLeaderboard::_auth() {}

void KvLeaderboard::_submitScore(const char*, int) {}

void KvLeaderboard::_keepLocalScore(const char*, int) {}

void KvLeaderboard::_showLeaderboard(const char*) {}
