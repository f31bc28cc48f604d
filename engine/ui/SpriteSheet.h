// The sprite-sheet file format: one picture holding many frames, described in XML.
//
//   <spritesheet texture="c/effect/flash.png">
//     <frame name="effect_flash_1.png" x="0" y="0" w="120" h="120"/>
//   </spritesheet>
//
// x and y are the frame's top-left corner in the picture, in pixels; the texture is an
// asset path. SpriteFrameCache skips (and logs) frames that lie outside the picture.
#pragma once

#include <string>
#include <vector>

#include "base/Geometry.h"

namespace qe {

class SpriteSheet {
public:
    struct Frame {
        std::string name;
        Rect rect;  // pixels, y down
    };

    // Parses the XML text of a sheet. False, with `error` set, when it is malformed; a
    // bad frame entry is an error too, since a half-read sheet would show wrong frames.
    static bool parse(const std::string& xml, SpriteSheet& out, std::string& error);

    const std::string& texturePath() const { return texturePath_; }
    const std::vector<Frame>& frames() const { return frames_; }

private:
    std::string texturePath_;
    std::vector<Frame> frames_;
};

}  // namespace qe
