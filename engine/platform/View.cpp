/*
 * Fits a fixed design into a pixel frame and maps pixels back to design points. The frame and
 * design sizes change only through setters that refuse non-positive sizes, and frameToView()
 * recomputes the fit on each call, so no cached fit can go stale.
 */
#include "platform/View.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"

namespace qe {

View::Fit View::fit(Size design, Size frame) {
    Fit out;
    if (frame.width <= 0 || frame.height <= 0 || design.width <= 0 || design.height <= 0)
        return out;
    // The smaller ratio keeps the whole design visible: 480 x 320 in 1136 x 640 gives min(2.37, 2)
    // = 2, so 960 x 640 at x = 88, y = 0.
    out.scale = std::min(frame.width / design.width, frame.height / design.height);
    out.width = static_cast<int>(std::lround(design.width * out.scale));
    out.height = static_cast<int>(std::lround(design.height * out.scale));
    out.x = (static_cast<int>(frame.width) - out.width) / 2;
    out.y = (static_cast<int>(frame.height) - out.height) / 2;
    return out;
}

View& View::shared() {
    static View* instance = new View();
    return *instance;
}

void View::setFrameSize(Size pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) {
        log("view: frame size %.0f x %.0f ignored; sizes must be positive", pixels.width, pixels.height);
        return;
    }
    frame_ = pixels;
}

void View::setDesignSize(Size points) {
    if (points.width <= 0 || points.height <= 0) {
        log("view: design size %.1f x %.1f ignored; sizes must be positive", points.width, points.height);
        return;
    }
    design_ = points;
}

Vec2 View::frameToView(Vec2 pixel) const {
    // Without a frame the fit has scale 1 and offset 0, so pixels come back unchanged and the
    // division holds.
    const Fit f = fitted();
    return {(pixel.x - static_cast<float>(f.x)) / f.scale, (pixel.y - static_cast<float>(f.y)) / f.scale};
}

void View::reset() {
    frame_ = Size();
    design_ = appIdentity().designSize;
}

}  // namespace qe
