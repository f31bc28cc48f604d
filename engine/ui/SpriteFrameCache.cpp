/*
 * Sheets are read once and their frames stored under one flat set of names, so a later frame
 * replaces an earlier one of the same name. Lookups never load anything: a sheet must be added
 * before its frames are asked for. Unknown names are remembered so that each is logged once until
 * it is added or the cache is cleared.
 */
#include "ui/SpriteFrameCache.h"

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "render/TextureCache.h"
#include "ui/SpriteSheet.h"

namespace qe {

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return *instance;
}

bool SpriteFrameCache::addSpriteSheet(const std::string& sheetPath, const std::string& texturePath) {
    const std::string key = FileUtils::shared().fullPath(sheetPath);
    // A sheet already loaded succeeds at once, and a different texturePath is then ignored.
    if (sheets_.count(key))
        return true;
    std::string xml;
    if (!FileUtils::shared().readWhole(sheetPath, xml)) {
        log("sprite sheet: cannot read %s", sheetPath.c_str());
        return false;
    }
    SpriteSheet sheet;
    std::string error;
    if (!SpriteSheet::parse(xml, sheet, error)) {
        log("sprite sheet: %s: %s", sheetPath.c_str(), error.c_str());
        return false;
    }
    const std::string picture = texturePath.empty() ? sheet.texturePath() : texturePath;
    if (picture.empty()) {
        log("sprite sheet: %s names no picture", sheetPath.c_str());
        return false;
    }
    Texture* texture = TextureCache::shared().get(picture);
    if (!texture) {
        log("sprite sheet: %s: its picture %s cannot be loaded", sheetPath.c_str(), picture.c_str());
        return false;
    }
    for (const SpriteSheet::Frame& f : sheet.frames()) {
        // In a picture 256 wide, a frame at x 240 fits with width 16 but not with 32. One bad
        // frame does not fail the sheet.
        if (f.rect.maxX() > texture->pixelWidth() || f.rect.maxY() > texture->pixelHeight()) {
            log("sprite sheet: %s: frame %s lies outside its %dx%d picture; skipped", sheetPath.c_str(),
                f.name.c_str(), texture->pixelWidth(), texture->pixelHeight());
            continue;
        }
        frames_[f.name] = SpriteFrame::create(texture, f.rect, f.name);
        missing_.erase(f.name);
    }
    // Recorded only on success, so a failed sheet can be tried again.
    sheets_.insert(key);
    return true;
}

SpriteFrame* SpriteFrameCache::frame(const std::string& name) {
    if (auto it = frames_.find(name); it != frames_.end())
        return it->second.get();
    // insert reports true only for a name not yet in the set, which limits the log to the first
    // miss.
    if (missing_.insert(name).second)
        log("sprite frame %s is not loaded; load its sheet first", name.c_str());
    return nullptr;
}

void SpriteFrameCache::addFrame(const std::string& name, SpriteFrame* frame) {
    if (!frame)
        return;
    frames_[name] = frame;
    missing_.erase(name);
}

void SpriteFrameCache::clear() {
    frames_.clear();
    // Must go together with the frames, or adding a sheet again would report success without
    // restoring them.
    sheets_.clear();
    missing_.clear();
}

}  // namespace qe
