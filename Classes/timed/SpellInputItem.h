// One tapped letter of the word being built on the timed page: which tile it came from and
// the letter that tile showed when it was tapped.
#pragma once

class SpellInputItem {
public:
    // The `index` of the tile that was tapped.
    int buttonIndex = 0;
    // The tile's letter at the moment of the tap.
    char letter = ' ';
};
