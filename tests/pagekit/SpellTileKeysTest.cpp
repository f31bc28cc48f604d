// Typing onto tiles: which tile a typed character taps.
#include "pagekit/SpellTileKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds rows of tiles from short strings and checks which tile spellTileForKey picks for a typed
// character. The case of a letter in the table marks its tile as taken, while the tile itself
// holds the lower-case letter, and the predicate passed to the lookup tells it which tiles are
// free.
struct Tile {
    char letter[5] = {};
    bool taken = false;
};

TEST(SpellTileKeysTest, TheFirstAvailableTileShowingTheLetterInEitherCase) {
    struct Case {
        const char* name;
        std::string letters;  // an upper-case letter marks a taken tile
        char typed;
        int expected;  // -1: none
    };
    const Case cases[] = {
        {"first of two", "tat", 't', 0},
        {"upper case typed", "cat", 'A', 1},
        {"a taken tile is passed", "Tat", 't', 2},
        {"every tile taken", "TaT", 't', -1},
        {"no tile shows it", "cat", 'z', -1},
        {"not a letter", "cat", '1', -1},
        {"no tiles", "", 'a', -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sized in full before pointers into it are taken; growing it in the loop could move the
        // tiles and leave those pointers dangling.
        std::vector<Tile> store(c.letters.size());
        std::vector<Tile*> tiles;
        for (std::size_t i = 0; i < c.letters.size(); ++i) {
            const char l = c.letters[i];
            // Setting this bit turns 'T' (0x54) into 't' (0x74) and leaves a lower-case letter as
            // it is.
            store[i].letter[0] = static_cast<char>(l | 0x20);
            store[i].taken = l >= 'A' && l <= 'Z';
            tiles.push_back(&store[i]);
        }
        Tile* tile = spellTileForKey(tiles, c.typed, [](const Tile& t) { return !t.taken; });
        // Compares addresses, so of two tiles with the same letter the right one must be returned.
        EXPECT_EQ(tile, c.expected < 0 ? nullptr : tiles[static_cast<std::size_t>(c.expected)]);
    }
}

}  // namespace
