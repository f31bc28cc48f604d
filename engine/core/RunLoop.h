// The application's run loop, as a host drives it: the host makes the application, sets
// the view's frame size and starts the loop, which runs the launch handler; then it runs
// a frame whenever its surface wants one, tells the loop when the app goes to the
// background and comes back, and when the drawing surface was lost.
//
//   Application& app = ...;                        // the game's application object
//   qe::View::shared().setFrameSize({1080, 1920});  // pixels of the surface
//   qe::RunLoop loop(app);
//   if (!loop.start()) quit();
//   every frame: loop.frame(dt);
//
// The desktop window and headless hosts run their own pacing around frame(); a phone host
// calls it from its surface's draw callback.
#pragma once

namespace qe {

class Application;

class RunLoop {
public:
    // The loop of `app`, which must outlive it.
    explicit RunLoop(Application& app) : app_(app) {}
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Runs the application's launch handler, once. False, with a log line, when the view
    // has no frame size yet, when the application refuses to launch, or on a second call.
    bool start();
    bool isStarted() const { return started_; }

    // One frame of `dt` seconds through the director. Nothing runs before start(), while
    // paused, or once the director has ended.
    void frame(float dt);

    // The app went to the background: its handler runs and frames and ticks stop.
    void pause();
    // The app came back: frames and ticks start again (the first counts as 0 s), then its
    // handler runs.
    void resume();
    bool isPaused() const { return paused_; }

    // The drawing surface was lost with everything uploaded to it (a phone's drawing
    // context, a reset graphics device). Every cached picture is read again from its
    // file into the Texture objects nodes hold, every upload is forgotten so the next
    // frame uploads afresh, and a frame is asked for. Pages, nodes and stores stay as they
    // are. Returns how many pictures were read again.
    int surfaceRecreated();

private:
    Application& app_;
    bool started_ = false;
    bool paused_ = false;
};

}  // namespace qe
