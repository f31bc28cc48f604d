// Typing onto letter tiles: the desktop pages turn a typed character into a tap of the
// first tile that shows it.
#pragma once

#include <cctype>
#include <vector>

// The first tile of `tiles` whose letter is `ch` in either case and that `available`
// accepts (a tile not yet placed, not yet selected, ...); null when none is.
template <class Tile, class Available>
Tile* spellTileForKey(const std::vector<Tile*>& tiles, char ch, Available available) {
    const int wanted = std::tolower(static_cast<unsigned char>(ch));
    for (Tile* tile : tiles) {
        if (std::tolower(static_cast<unsigned char>(tile->letter[0])) == wanted && available(*tile))
            return tile;
    }
    return nullptr;
}
