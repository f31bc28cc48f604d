/*
 * Keeps one texture per resolved path, and a set of paths that failed. A lookup goes through the
 * loaded textures, then the failures, and only then to the file, so a failed path is not tried
 * again until add() or clear() forgets it. The sweeps below work on the same map, and reloading
 * changes textures in place.
 */
#include "render/TextureCache.h"

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "render/PngFile.h"

namespace qe {

TextureCache& TextureCache::shared() {
    // Never deleted, so no texture is released during static destruction at exit.
    static TextureCache* instance = new TextureCache();
    return *instance;
}

Texture* TextureCache::get(const std::string& path, bool decodeAhead) {
    if (path.empty())
        return nullptr;
    const std::string full = FileUtils::shared().fullPath(path);
    if (auto it = textures_.find(full); it != textures_.end())
        return it->second.get();
    if (failed_.count(full))
        return nullptr;
    if (!FileUtils::shared().exists(full)) {
        log("texture: picture %s not found (%s)", path.c_str(), full.c_str());
        failed_.insert(full);
        return nullptr;
    }
    Texture* texture = Texture::createWithFile(full, decodeAhead);
    if (!texture) {
        failed_.insert(full);
        return nullptr;
    }
    textures_.emplace(full, texture);
    return texture;
}

bool TextureCache::contains(const std::string& path) const {
    return textures_.count(FileUtils::shared().fullPath(path)) > 0;
}

void TextureCache::add(const std::string& key, Texture* texture) {
    if (!texture)
        return;
    // The key is stored as given, while get() and contains() look up what fullPath() returns; they
    // find the texture only when the two match.
    textures_[key] = texture;
    failed_.erase(key);
}

void TextureCache::removeUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference; a texture one node also holds counts 2 and
        // stays.
        if (it->second->refCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

int TextureCache::releaseUndrawnPixels() {
    int released = 0;
    for (const auto& [path, texture] : textures_) {
        if (texture->releaseDecodedAhead())
            ++released;
    }
    return released;
}

int TextureCache::reloadAll() {
    int reread = 0;
    auto& files = FileUtils::shared();
    for (auto& [key, texture] : textures_) {
        if (!files.exists(key))
            continue;
        SDL_Surface* surface = readPngFile(key);
        if (!surface) {
            log("texture: cannot read %s again, keeping its pixels", key.c_str());
            continue;
        }
        // The texture takes the surface over, so it is not freed here.
        texture->setSurface(surface, key);
        ++reread;
    }
    return reread;
}

void TextureCache::clear() {
    textures_.clear();
    failed_.clear();
}

}  // namespace qe
