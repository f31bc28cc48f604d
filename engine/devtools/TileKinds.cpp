/*
 * Keeps one process-wide map of readers by kind name and asks them in name order what tile a node
 * is; the first to answer wins.
 */
#include "devtools/TileKinds.h"

#include <map>

namespace qe {

namespace {

std::map<std::string, TileKinds::Reader>& kinds() {
    // Built on first use, so registering during static initialisation works too.
    static std::map<std::string, TileKinds::Reader> registry;
    return registry;
}

}  // namespace

void TileKinds::add(const std::string& kind, Reader reader) {
    // An empty reader removes the kind, so tileOf() never calls an empty std::function, which
    // would throw.
    if (reader)
        kinds()[kind] = std::move(reader);
    else
        kinds().erase(kind);
}

void TileKinds::remove(const std::string& kind) {
    kinds().erase(kind);
}

bool TileKinds::registered(const std::string& kind) {
    return kinds().count(kind) > 0;
}

std::optional<TileKinds::Tile> TileKinds::tileOf(const Node& node) {
    for (const auto& [name, read] : kinds()) {
        if (auto tile = read(node))
            return tile;
    }
    return std::nullopt;
}

}  // namespace qe
