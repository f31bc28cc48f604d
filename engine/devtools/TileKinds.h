// What the dev tools know of a game's letter tiles is what the game registers here: which
// nodes are tiles, the letter each shows and the node a finger aims at. The script's `type`
// command and NodeInspector::findTiles take registered tiles first; when none shows the
// text, any shown button titled with it, then a label of it outside any button.
//
//   qe::TileKinds::add<LetterTile>("LetterTile", [](const LetterTile& tile) {
//       return qe::TileKinds::Tile{tile.letter, tile.button};
//   });
//
// Registering is cheap and process-wide; a game's widget does it once, at start-up.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace qe {

class Node;

class TileKinds {
public:
    struct Tile {
        std::string letter;
        // The node a tap aims at (a child such as the tile's button); null: the tile itself.
        const Node* tapTarget = nullptr;
    };
    // The tile `node` is when it is one of this kind; none otherwise.
    using Reader = std::function<std::optional<Tile>(const Node&)>;

    // Registers (or replaces) the kind named `kind`.
    static void add(const std::string& kind, Reader reader);
    // A kind of every node of C++ type T (or derived), read by `read(const T&) -> Tile`.
    template <class T, class Read>
    static void add(const std::string& kind, Read read) {
        add(kind, [read](const Node& node) -> std::optional<Tile> {
            if (const T* tile = dynamic_cast<const T*>(&node))
                return read(*tile);
            return std::nullopt;
        });
    }
    static void remove(const std::string& kind);
    static bool registered(const std::string& kind);

    // The tile `node` is, by the first registered kind (in name order) that knows it.
    static std::optional<Tile> tileOf(const Node& node);
};

}  // namespace qe
