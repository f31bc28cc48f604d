// Play log and difficulty: right words per classic word length (3, 4, 5), kept in the stored
// settings, and the grade ceiling of the next classic draw that follows from them.
#pragma once

#include "base/Ref.h"

class SpellGameLog : public qe::Ref {
public:
    // The one instance, made on first use and never destroyed.
    static SpellGameLog* sharedLog();

    // Counts one right word of `length` letters and flushes the settings. Returns true.
    bool playGameOnce(int length);
    // The stored count for 3, 4 or 5 letters; 0 for other lengths.
    int getGameTimes(int length);
    // The grade ceiling for `length`: the store draws only words whose grade is below it.
    int getGameMaxHardLevel(int length);
    // Always 0.
    int getGameMinHardLevel(int length);

private:
    SpellGameLog() = default;
};
