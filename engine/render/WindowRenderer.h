// The window back end: an SDL renderer on a window the host owns. The view is scaled to
// the window's pixels (high-density displays included) and letterboxed on resize.
#pragma once

#include "base/AppIdentity.h"
#include "render/Renderer.h"

#include <thread>
#include <vector>

namespace qe {

class WindowRenderer : public Renderer {
public:
    // A renderer on `window` (which must outlive it): SDL's software renderer, or with
    // `accelerated` the system's hardware renderer when it offers one (software otherwise).
    // `vsync` waits for the display on present. ok() is false, with a log line, when no
    // renderer can be made.
    WindowRenderer(SDL_Window* window, Size viewSize = appIdentity().designSize, bool vsync = true,
                   bool accelerated = false);
    // Tells SDL to keep a software renderer's window surface off OpenGL. Call before the
    // window is created when it will not be accelerated.
    static void preferSoftwareFramebuffer();
    ~WindowRenderer() override;

    bool ok() const { return renderer_ != nullptr; }
    // Submits and presents the frame. The software renderer draws into the window's own
    // surface and sends the window system only the regions the frame redrew. Up to
    // kBlankStartFrames frames that draw nothing, before the first that draws, present
    // nothing: the window's first picture is its first page.
    static constexpr int kBlankStartFrames = 3;
    void endFrame() override;
    // Presents nothing: the window shows the last frame.
    void repeatLastFrame() override;
    // Output rectangles the last endFrame() sent to the window system (pixels): what it
    // redrew and moved; the whole output for a frame presented whole, none when the frame
    // changed nothing.
    const std::vector<SDL_Rect>& presentedLastFrame() const { return presented_; }
    // A window coordinate (mouse events; not pixels on a high-density display) to view
    // coordinates (points, y down); outside the view when the point lies in a bar.
    Vec2 windowToView(Vec2 windowPoint) const;

protected:
    // The window's own surface, where the software renderer draws.
    SDL_Surface* drawnSurface() const override;

private:
    SDL_Window* window_;
    bool presentsRegions_ = false;  // software: regions go straight to the window surface
    std::vector<SDL_Rect> presented_;
    // Maps the window surface's pages in while the first page is built; joined before the
    // first frame that draws.
    std::thread mappingSurface_;
};

}  // namespace qe
