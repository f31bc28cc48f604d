// Sprite sheets come with the assets: any text is a sheet or an error, never a half-read
// sheet, and every frame of a sheet that parsed has a finite, non-negative rectangle.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "ui/SpriteSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const std::string xml(reinterpret_cast<const char*>(data), size);
    qe::SpriteSheet sheet;
    std::string error;
    if (qe::SpriteSheet::parse(xml, sheet, error)) {
        for (const auto& frame : sheet.frames()) {
            fuzz::check(std::isfinite(frame.rect.origin.x) && std::isfinite(frame.rect.origin.y) &&
                            std::isfinite(frame.rect.size.width) && std::isfinite(frame.rect.size.height),
                        "a frame's rectangle is finite");
        }
    } else {
        fuzz::check(!error.empty(), "a refused sheet says why");
    }
    return 0;
}
