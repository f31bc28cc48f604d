// The drawing surface a host gives the engine, and how the pages' design fits on it.
//
// The host sets the frame size in pixels (the window's drawable, the phone's surface) and
// updates it when the surface changes; the pages are laid out in the design size, in
// points (the app's design size, AppIdentity, unless set). The whole design shows, scaled uniformly to fit
// the frame and centred, with bars on the two sides that are left over, so the visible size is the design
// size with its origin at (0, 0). Director::winSize() and visibleSize() read it.
#pragma once

#include "base/AppIdentity.h"
#include "base/Geometry.h"

namespace qe {

class View {
public:
    // How a design fits into a frame: pixels per point and the design's place in the
    // frame, in whole pixels (y down from the frame's top-left).
    struct Fit {
        float scale = 1;
        int x = 0, y = 0, width = 0, height = 0;
    };
    // `design` (points) scaled whole into `frame` (pixels) and centred; scale 1 and an
    // empty place when the frame is empty.
    static Fit fit(Size design, Size frame);

    // The one view of the process.
    static View& shared();

    // The surface's size in pixels; 0 x 0 until the host sets it. A size that is not
    // positive is refused with a log line.
    void setFrameSize(Size pixels);
    Size frameSize() const { return frame_; }
    bool hasFrame() const { return frame_.width > 0 && frame_.height > 0; }
    // The size the pages are laid out in, in points. Refused, with a log line, unless
    // positive.
    void setDesignSize(Size points);
    Size designSize() const { return design_; }

    // The design fitted into the frame.
    Fit fitted() const { return fit(design_, frame_); }
    // The part of the world the player sees: all of the design, from (0, 0).
    Size visibleSize() const { return design_; }
    Vec2 visibleOrigin() const { return {0, 0}; }
    // A frame pixel (y down) to a view point (y down from the design's top-left); outside
    // the design when the pixel lies in a bar. Phone touches arrive in frame pixels.
    Vec2 frameToView(Vec2 pixel) const;

    // Back to no frame and the default design (tests, a new run).
    void reset();

private:
    View() = default;

    Size frame_;
    Size design_ = appIdentity().designSize;
};

}  // namespace qe
