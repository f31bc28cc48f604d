// A review sheet: every generated picture on one PNG, each labelled with its asset path.
#pragma once

#include <string>
#include <vector>

#include "TextPainter.h"

namespace artgen {

// Reads the pictures from `assetRoot` and writes the sheet to `outPath`. False when a
// picture cannot be read or the sheet cannot be written.
bool writeContactSheet(const std::string& assetRoot, const std::vector<std::string>& paths,
                       const TextPainter& text, const std::string& outPath);

}  // namespace artgen
