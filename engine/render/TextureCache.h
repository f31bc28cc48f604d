// Pictures by asset path, decoded once on first use and kept until removed.
//
// Keys are full paths (after the asset alias table), so two names of one file share one
// texture. A picture whose file is missing or has a bad header is logged once and answers
// null from then on; one damaged further in is logged when first drawn and draws nothing.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/RefPtr.h"
#include "render/Texture.h"

namespace qe {

class TextureCache {
public:
    static TextureCache& shared();

    // The texture of asset `path` (or an absolute path); null when it cannot be loaded.
    // A new picture is decoded in the background from now on, or with `decodeAhead` false
    // when first drawn (a button's pressed state, which may never show); a cached one is
    // returned as it is. The cache keeps a reference; retain it to keep it past removeUnused().
    Texture* get(const std::string& path, bool decodeAhead = true);
    // Whether the picture is loaded already.
    bool contains(const std::string& path) const;
    // Stores a texture made elsewhere under `key` (a full path or a name of one's own).
    void add(const std::string& key, Texture* texture);
    // Drops every texture nobody else holds.
    void removeUnused();
    // Lets go of the pixels decoded ahead for pictures no draw has taken yet (they are read
    // from their files when first drawn); the textures stay. Returns how many let go.
    int releaseUndrawnPixels();
    // Reads every cached picture again from its file into the same Texture object, so the
    // textures nodes hold stay valid (after the drawing surface was lost). A texture made
    // in memory, or whose file is gone or damaged now, keeps the pixels it has (the last
    // with a log line). Returns how many were read again.
    int reloadAll();
    // Drops everything, the memory of failed loads too (tests, a change of asset root).
    void clear();
    std::size_t size() const { return textures_.size(); }

private:
    TextureCache() = default;

    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::unordered_set<std::string> failed_;
};

}  // namespace qe
