// Open fonts by (file, pixel size), opened on first use and kept.
//
// Font names go through the asset alias table, so the game's names ("fonts/Copperplate.ttf",
// "Arial") map to the files the asset tree holds. The name "fonts/fallback-cjk.ttf" is the
// face used for any character the chosen font lacks, and in place of a missing font.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/MappedFile.h"
#include "render/Font.h"

namespace qe {

class FontCache {
public:
    static constexpr const char* kFallbackFontName = "fonts/fallback-cjk.ttf";

    static FontCache& shared();

    // The font `name` at `pixelSize`; null when the file is missing or unreadable (logged
    // once per name). Owned by the cache, valid until clear().
    Font* get(const std::string& name, int pixelSize);
    // The fallback face at `pixelSize`; null when the asset tree has none (logged once).
    Font* fallback(int pixelSize);
    // Closes every font and forgets failed names (tests, a change of asset root).
    void clear();
    // Changes at every clear(): a layout made before holds fonts that are gone.
    unsigned generation() const { return generation_; }

private:
    FontCache() = default;

    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> fonts_;
    // Each face file, mapped once and shared by its fonts of every size: only the pages
    // of the file that glyphs are read from become resident.
    std::map<std::string, std::shared_ptr<const MappedFile>> files_;
    std::set<std::string> failed_;
    unsigned generation_ = 0;
};

}  // namespace qe
