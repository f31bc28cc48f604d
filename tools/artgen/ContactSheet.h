// A review sheet: every generated picture on one PNG, each labelled with its asset path.
#pragma once

#include <string>
#include <vector>

#include "TextPainter.h"

namespace artgen {

// One cell: a picture, or a frame of a sprite sheet's texture when w > 0.
struct SheetEntry {
    std::string label;
    std::string file;  // asset path of the picture
    int x = 0, y = 0, w = 0, h = 0;
};

// Reads the pictures from `assetRoot` and writes the sheet to `outPath`. False when a
// picture cannot be read or the sheet cannot be written.
bool writeContactSheet(const std::string& assetRoot, const std::vector<SheetEntry>& entries,
                       const TextPainter& text, const std::string& outPath);

}  // namespace artgen
