/*
 * Takes the score of each finished game, passes it on to the word book and a board, and raises the
 * stored best when the score beats it. The last offer of each mode stays in memory, so a result
 * page can still ask isNewBest() after the stored best has risen. Setting keys and board ids sit
 * in separate tables, so a new mode needs a row in kModes here as well as one in the board table.
 */
#include "data/SpellHighScore.h"

#include <algorithm>

#include "base/Log.h"
#include "data/SpellBoards.h"
#include "data/SpellClock.h"
#include "data/SpellWordBook.h"
#include "host/KvLeaderboard.h"
#include "platform/Settings.h"

namespace {

struct ModeRecord {
    SPELL_GAME_TYPE type;
    const char* key;
};

// The 180-second mode's key really ends in 120S: stored bests of shipped games use it.
constexpr ModeRecord kModes[] = {
    {SPELL_GAME_THREE, "SPELL_KEY_HIGHSCORE3"},
    {SPELL_GAME_FOUR, "SPELL_KEY_HIGHSCORE4"},
    {SPELL_GAME_FIVE, "SPELL_KEY_HIGHSCORE5"},
    {SPELL_GAME_TIMED, "SPELL_KEY_HIGHSCORE_TIMED"},
    {SPELL_GAME_TIMED_180, "SPELL_KEY_HIGHSCORE_TIMED_120S"},
    {SPELL_GAME_TEST_EASY, "SPELL_KEY_HIGHSCORE_TEST_EASY"},
    {SPELL_GAME_TEST_MEDIUM, "SPELL_KEY_HIGHSCORE_TEST_MEDIUM"},
    {SPELL_GAME_TEST_HARD, "SPELL_KEY_HIGHSCORE_TEST_HARD"},
    {SPELL_GAME_DICTATION, "SPELL_KEY_HIGHSCORE_DICTATION"},
};

const ModeRecord* recordFor(SPELL_GAME_TYPE type) {
    for (const auto& record : kModes)
        if (record.type == type)
            return &record;
    return nullptr;
}

}  // namespace

SpellHighScore* SpellHighScore::sharedHighScore() {
    static SpellHighScore* instance = new SpellHighScore();
    return instance;
}

const char* SpellHighScore::keyForType(SPELL_GAME_TYPE type) {
    const ModeRecord* record = recordFor(type);
    return record ? record->key : nullptr;
}

const char* SpellHighScore::leaderboardIdForType(SPELL_GAME_TYPE type) {
    const SpellBoard* board = spellBoardForType(type);
    return board && board->onPlatform ? board->boardId : nullptr;
}

int SpellHighScore::getHighScore(SPELL_GAME_TYPE type) {
    const char* key = keyForType(type);
    return key ? qe::Settings::shared().getInt(key) : 0;
}

bool SpellHighScore::setHighScore(SPELL_GAME_TYPE type, int score) {
    // The book, the boards and the last offer are updated before the best is compared, so a game
    // that falls short still reaches them.
    if (recordFor(type))
        SpellWordBook::shared().recordGame(type, score, spellNow());
    if (const char* board = leaderboardIdForType(type))
        KvLeaderboard::submitScore(board, score);
    else if (const SpellBoard* local = spellBoardForType(type))
        KvLeaderboard::keepLocalScore(local->boardId, score);

    // std::map keeps this reference valid even if an observer's callback offers a score for
    // another mode and so adds an entry.
    Offer& offer = lastOffers_[static_cast<int>(type)];
    offer = {score, false};
    lastPlayed_ = type;
    // A tie is no new best: with 120 stored, 120 returns here and 121 goes on. With nothing stored
    // the best reads 0, so a score of 0 returns here too.
    if (getHighScore(type) >= score)
        return false;
    // Set before the observers run, so isNewBest() is already true inside their callbacks.
    offer.newBest = true;

    // A snapshot, so an observer that removes or adds one during the round cannot break the
    // walk; one removed meanwhile is skipped, since it may be gone already.
    const std::vector<SpellHighScoreObserver*> round = observers;
    for (SpellHighScoreObserver* observer : round) {
        if (std::find(observers.begin(), observers.end(), observer) == observers.end())
            continue;
        qe::log("do notify score:%d", score);
        observer->highScoreChanged(type, score);
    }

    qe::Settings& settings = qe::Settings::shared();
    // Best scores only rise, also when another instance stored a higher one meanwhile.
    if (const char* key = keyForType(type))
        settings.raiseInt(key, score);
    else
        qe::log("setHighScore: mode %d is outside 3 to 11; its score %d is not stored",
                static_cast<int>(type), score);
    settings.flush();
    return true;
}

bool SpellHighScore::isNewBest(SPELL_GAME_TYPE type, int score) const {
    const auto found = lastOffers_.find(static_cast<int>(type));
    // The score must match as well: after an offer of 50 that beat 40, asking for 50 gives true
    // and for 40 false, until the mode's next offer replaces the entry.
    return found != lastOffers_.end() && found->second.newBest && found->second.score == score;
}

void SpellHighScore::registerObserver(SpellHighScoreObserver* observer) {
    observers.push_back(observer);
}

void SpellHighScore::removeObserver(SpellHighScoreObserver* observer) {
    observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
}
