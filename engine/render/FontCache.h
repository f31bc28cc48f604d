// Open fonts by (file, pixel size), opened on first use and kept: those text layouts hold,
// and at most kKeptFaces others, the least recently asked for closed first, so text set at
// ever new sizes (a box fitting each meaning) keeps no face per size for ever. A face no
// layout holds keeps no rendered glyphs either: they go at the next get() or fallback(),
// with the resident pages of the face files, so what stays is what text still on show
// needs, not the characters of every word shown since the start (a CJK face's cache and
// its file's pages fill with each new meaning's).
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
    // Faces kept that no layout holds: enough for the pages a player goes back to (the
    // menu's, a result page's), few enough that faces of sizes used once cost little (a
    // face of the CJK fallback holds 100 to 150 KB).
    static constexpr std::size_t kKeptFaces = 16;

    static FontCache& shared();

    // The font `name` at `pixelSize`; null when the file is missing or unreadable (logged
    // once per name). Owned by the cache, valid until clear() and until kKeptFaces other
    // faces have been asked for since; a layout made with it keeps it open as long as the
    // layout lives.
    Font* get(const std::string& name, int pixelSize);
    // The fallback face at `pixelSize`; null when the asset tree has none (logged once).
    Font* fallback(int pixelSize);
    // A face of `name` for measuring only: one per file, set to `pixelSize` at each call, so
    // trying many sizes (fitting text to a box) opens no face per size and keeps none. It
    // stays at that size only until the next measuring() of the same file: a layout made
    // with it must not outlive that call, nor be drawn.
    Font* measuring(const std::string& name, int pixelSize);
    // measuring() of the fallback face.
    Font* measuringFallback(int pixelSize);
    // Faces kept by get() and fallback(), one per file and size (measuring faces aside).
    std::size_t keptCount() const { return fonts_.size(); }
    // Closes every font and forgets failed names (tests, a change of asset root).
    void clear();
    // Changes at every clear(): a layout made before holds fonts that are gone.
    unsigned generation() const { return generation_; }

private:
    FontCache() = default;

    // A new face of `name` (the file `full`) at `pixelSize`; null when it cannot be opened
    // (logged once per file).
    std::unique_ptr<Font> open(const std::string& name, const std::string& full, int pixelSize);
    // Closes the least recently used faces no layout holds until at most kKeptFaces of those
    // are kept, and lets the rendered glyphs of the others go.
    void evict();

    struct Kept {
        std::shared_ptr<Font> font;
        unsigned long long lastUse = 0;
    };
    std::map<std::pair<std::string, int>, Kept> fonts_;
    unsigned long long uses_ = 0;
    std::map<std::string, std::unique_ptr<Font>> measuring_;  // by file
    // Each face file, mapped once and shared by its fonts of every size: only the pages
    // of the file that glyphs are read from become resident.
    std::map<std::string, std::shared_ptr<const MappedFile>> files_;
    std::set<std::string> failed_;
    unsigned generation_ = 0;
};

}  // namespace qe
