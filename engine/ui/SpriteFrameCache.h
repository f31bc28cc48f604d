// Named sprite frames from sprite sheets, loaded once per sheet and kept.
#pragma once

#include <set>
#include <string>
#include <unordered_map>

#include "base/RefPtr.h"
#include "ui/SpriteFrame.h"

namespace qe {

class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    // Loads the sheet at asset path `sheetPath` (see SpriteSheet); `texturePath`, when
    // given, overrides the sheet's own picture. Loading a sheet again does nothing. False,
    // with a log line, when the sheet or its picture cannot be read.
    bool addSpriteSheet(const std::string& sheetPath, const std::string& texturePath = {});
    // The frame called `name`, or null (logged once per name).
    SpriteFrame* frame(const std::string& name);
    // Adds or replaces one frame.
    void addFrame(const std::string& name, SpriteFrame* frame);
    // Forgets every frame and sheet (tests, a change of asset root).
    void clear();

private:
    SpriteFrameCache() = default;

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::set<std::string> sheets_;
    std::set<std::string> missing_;
};

}  // namespace qe
