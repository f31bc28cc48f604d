// The best score of each game mode, kept in the stored settings. Every finished game of a
// mode with a leaderboard is submitted to it, the others' to the host's own board of the
// mode (SpellBoards), and every finished game is kept in the word book's scores for the
// progress page; observers hear of every new best.
#pragma once

#include <map>
#include <vector>

#include "base/Ref.h"
#include "data/SPELL_GAME_TYPE.h"
#include "data/SpellHighScoreObserver.h"

class SpellHighScore : public qe::Ref {
public:
    // The one instance, made on first use and never destroyed.
    static SpellHighScore* sharedHighScore();

    // Offers a finished game's score: submits it to the mode's leaderboard (if any) and keeps it in the word
    // book's scores; when it beats the stored best, notifies the observers, stores it and flushes. True on a
    // new best.
    bool setHighScore(SPELL_GAME_TYPE type, int score);
    // The stored best of the mode; 0 when none, or for a mode outside 3 to 11.
    int getHighScore(SPELL_GAME_TYPE type);

    // Whether the last score offered for `type` was `score` and beat the best before it:
    // what a result page asks to mark a new best.
    bool isNewBest(SPELL_GAME_TYPE type, int score) const;

    // The mode of the last score offered in this run; three letters before any.
    SPELL_GAME_TYPE lastPlayedType() const { return lastPlayed_; }

    // Appends an observer (not owned); registering one twice notifies it twice.
    void registerObserver(SpellHighScoreObserver* observer);
    // Removes every entry of the observer.
    void removeObserver(SpellHighScoreObserver* observer);

    // The stored-setting key of a mode ("SPELL_KEY_HIGHSCORE3", ...), null outside 3 to 11.
    static const char* keyForType(SPELL_GAME_TYPE type);
    // The leaderboard id of a mode ("spell_three_letter_words", ...), null for the test modes
    // and outside 3 to 11.
    static const char* leaderboardIdForType(SPELL_GAME_TYPE type);

private:
    SpellHighScore() = default;

    std::vector<SpellHighScoreObserver*> observers;

    struct Offer {
        int score = 0;
        bool newBest = false;
    };
    // The last score offered per mode, in memory only.
    std::map<int, Offer> lastOffers_;
    SPELL_GAME_TYPE lastPlayed_ = SPELL_GAME_THREE;
};
