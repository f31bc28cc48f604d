#include "render/FontCache.h"

#include <SDL_ttf.h>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace qe {

FontCache& FontCache::shared() {
    static FontCache* instance = new FontCache();
    return *instance;
}

std::unique_ptr<Font> FontCache::open(const std::string& name, const std::string& full, int pixelSize) {
    if (failed_.count(full))
        return nullptr;
    if (!FileUtils::shared().exists(full)) {
        log("font: %s not found (%s)", name.c_str(), full.c_str());
        failed_.insert(full);
        return nullptr;
    }
    std::shared_ptr<const MappedFile>& bytes = files_[full];
    if (!bytes)
        bytes = MappedFile::open(full);
    auto font = std::make_unique<Font>(full, pixelSize, bytes);
    if (!font->ok()) {
        log("font: cannot open %s: %s", full.c_str(), TTF_GetError());
        failed_.insert(full);
        return nullptr;
    }
    return font;
}

Font* FontCache::get(const std::string& name, int pixelSize) {
    if (name.empty() || pixelSize <= 0)
        return nullptr;
    const std::string full = FileUtils::shared().fullPath(name);
    const auto key = std::make_pair(full, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUse = ++uses_;
        return it->second.font.get();
    }
    std::unique_ptr<Font> opened = open(name, full, pixelSize);
    if (!opened)
        return nullptr;
    std::shared_ptr<Font> font = std::move(opened);
    Font* out = font.get();
    fonts_.emplace(key, Kept{std::move(font), ++uses_});
    evict();
    return out;
}

void FontCache::evict() {
    while (fonts_.size() > kKeptFaces) {
        auto oldest = fonts_.end();
        for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
            // A face a layout holds stays open anyway: forgetting it would only open it twice.
            if (it->second.font.use_count() == 1 &&
                (oldest == fonts_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        }
        if (oldest == fonts_.end())
            break;
        fonts_.erase(oldest);
    }
}

Font* FontCache::fallback(int pixelSize) {
    return get(kFallbackFontName, pixelSize);
}

Font* FontCache::measuring(const std::string& name, int pixelSize) {
    if (name.empty() || pixelSize <= 0)
        return nullptr;
    const std::string full = FileUtils::shared().fullPath(name);
    std::unique_ptr<Font>& font = measuring_[full];
    if (font && font->setPixelSize(pixelSize))
        return font.get();
    font = open(name, full, pixelSize);
    if (!font) {
        measuring_.erase(full);
        return nullptr;
    }
    return font.get();
}

Font* FontCache::measuringFallback(int pixelSize) {
    return measuring(kFallbackFontName, pixelSize);
}

void FontCache::clear() {
    fonts_.clear();
    measuring_.clear();
    files_.clear();
    failed_.clear();
    ++generation_;
}

}  // namespace qe
