// A row of dots for a paged view: one grey dot per page, the selected one highlighted.
#pragma once

#include <vector>

#include "scene/Layer.h"

namespace qe {
class Sprite;
}

class KvPageIndicator : public qe::Layer {
public:
    static constexpr const char* kGrayDot = "b/level_page/page_dot_gray.png";

    // `pageNumber` dots with `selectedImage` (an asset path under 64 bytes) for the
    // selected one, dot 0 selected; autoreleased; null when set-up fails.
    static KvPageIndicator* create(int pageNumber, const char* selectedImage);
    // Set-up. Refuses, with a log line, a missing picture name or one of 64 bytes or more
    // (it would not fit `selectedImage`); a negative count gives no dots.
    virtual bool initWithPageNumber(int pageNumber, const char* selectedImage);
    // Highlights dot `index`; an index outside the dots (negative included) is ignored.
    void setPageSelected(int index);

    int pageNumber = 0;
    // Children, left to right; dot i is centred at (i x its scaled width, 0).
    std::vector<qe::Sprite*> dots;
    char selectedImage[64] = {};
};
