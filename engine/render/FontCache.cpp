#include "render/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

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
        evict();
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
    // A face a layout holds stays open anyway: forgetting it would only open it twice. The
    // bound is on the others, so the face just asked for is never the one closed. (A label
    // asks for its faces again while its old layout still holds them, so the glyphs of a
    // text that changes, a clock, stay.)
    std::size_t unheldCount = 0;
    bool textGone = false;
    for (auto& entry : fonts_) {
        if (entry.second.font.use_count() == 1) {
            ++unheldCount;
            textGone |= entry.second.font->dropGlyphs();
        }
    }
    // Likewise the pages of the face files that glyphs were read from: those of the text
    // still shown are rendered already, and the next text reads its glyphs again from the
    // system's cache. (A CJK file is 5 MB; its pages would stay for every character shown.)
    if (textGone) {
        for (auto& file : files_) {
            if (file.second)
                file.second->dropResidentPages();
        }
    }
    if (unheldCount <= kKeptFaces)
        return;
    std::vector<decltype(fonts_)::iterator> unheld;
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
        if (it->second.font.use_count() == 1)
            unheld.push_back(it);
    }
    const auto extra = static_cast<std::ptrdiff_t>(unheld.size() - kKeptFaces);
    std::nth_element(unheld.begin(), unheld.begin() + extra - 1, unheld.end(),
                     [](auto a, auto b) { return a->second.lastUse < b->second.lastUse; });
    for (auto it = unheld.begin(); it != unheld.begin() + extra; ++it)
        fonts_.erase(*it);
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
