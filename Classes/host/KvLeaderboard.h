// The game-service leaderboards. Each operation forwards to the host's part of the same name
// with a leading underscore (KvLeaderboard.desktop.cpp, KvLeaderboard.jni.cpp). The phone
// host has no leaderboard service: its parts do nothing and report the service unavailable.
// The desktop keeps local boards and shows them on a page of its own.
#pragma once

class KvLeaderboard {
public:
    // Whether the host has a leaderboard service.
    static bool isGameCenterAPIAvailable() { return _isGameCenterAPIAvailable(); }
    // Signs the player in to the service.
    static void auth() { _auth(); }
    // Reports a finished game's score to the leaderboard `leaderboardId`.
    static void submitScore(const char* leaderboardId, int score) { _submitScore(leaderboardId, score); }
    // Keeps a finished game's score of a mode the service has no leaderboard for on the
    // host's own board `boardId` (the desktop's local boards; the phone keeps none).
    static void keepLocalScore(const char* boardId, int score) { _keepLocalScore(boardId, score); }
    // Shows the leaderboard `leaderboardId`.
    static void showLeaderboard(const char* leaderboardId) { _showLeaderboard(leaderboardId); }

private:
    static bool _isGameCenterAPIAvailable();
    static void _auth();
    static void _submitScore(const char* leaderboardId, int score);
    static void _keepLocalScore(const char* boardId, int score);
    static void _showLeaderboard(const char* leaderboardId);
};
