// The window back end: an SDL renderer on a window the host owns. The view is scaled to
// the window's pixels (high-density displays included) and letterboxed on resize.
#pragma once

#include "base/AppIdentity.h"
#include "render/Renderer.h"

namespace qe {

class WindowRenderer : public Renderer {
public:
    // A renderer on `window` (which must outlive it): hardware accelerated when the system
    // offers it, else SDL's software renderer. `vsync` waits for the display on present.
    // ok() is false, with a log line, when neither can be made.
    WindowRenderer(SDL_Window* window, Size viewSize = appIdentity().designSize, bool vsync = true);
    ~WindowRenderer() override;

    bool ok() const { return renderer_ != nullptr; }
    // Submits and presents the frame.
    void endFrame() override;
    // A window coordinate (mouse events; not pixels on a high-density display) to view
    // coordinates (points, y down); outside the view when the point lies in a bar.
    Vec2 windowToView(Vec2 windowPoint) const;

private:
    SDL_Window* window_;
};

}  // namespace qe
