// Told by SpellHighScore when a mode's best score rises. Observers are not owned: one must
// remove itself (SpellHighScore::removeObserver) before it goes away.
#pragma once

#include "data/SPELL_GAME_TYPE.h"

class SpellHighScoreObserver {
public:
    // Called with the mode and its new best, before the best is stored: getHighScore() still
    // reads the previous one here.
    virtual void highScoreChanged(SPELL_GAME_TYPE type, int score) = 0;

protected:
    // Never deleted through this interface, so it needs no virtual destructor.
    ~SpellHighScoreObserver() = default;
};
