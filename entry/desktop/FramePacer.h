// When the window loop runs a frame and with what dt: frames at the director's interval
// while something can change, none while nothing can (the loop then sleeps in the event
// wait), and no jump in game time after an idle stretch or a stall.
#pragma once

class FramePacer {
public:
    // A frame never advances game time by more than this, however long the machine stalled.
    static constexpr double kMaxFrameSeconds = 0.1;

    // How long the loop may sleep in the event wait, in milliseconds: -1 when idle (until
    // the next event; until the rest is reached, see restReached()), 0 when a frame is due
    // now, else until the next frame is due. `now` is a monotonic clock in seconds; `active`
    // says something needs a frame.
    int sleepMs(double now, bool active) const;
    // Whether a frame is due at `now` (a frame is never run early).
    bool due(double now) const { return idle_ || now >= next_; }
    // Starts a frame at `now`: returns its dt and schedules the next one `interval` on.
    // The first frame after idle() counts as one interval, since the wait was no game time.
    double beginFrame(double now, double interval);
    // Nothing needed a frame: the next frame starts a fresh stretch.
    void idle() { idle_ = true; }

    // After frames, the loop counts as at rest once it has run none for this long: the work
    // the frames started (pictures decoded ahead, start-up workers) is done by then.
    static constexpr double kRestSeconds = 1.0;
    // Whether the loop, idle at `now`, has just come to rest: true once per rest, and only
    // after frames ran since the last. The host then gives back memory the busy stretch
    // freed. The idle sleep wakes for it once, then waits for the next event.
    bool restReached(double now);

    // At most this many frames that draw nothing run at once, one after another, at start.
    static constexpr int kBlankStartFrames = 3;
    // Called after each frame until it returns true: whether that frame is the first the
    // window shows. Before it, a frame that drew nothing (the splash page only hands the
    // stage to the menu) makes the next frame due at once, so the menu shows without a
    // frame interval's wait; after kBlankStartFrames such frames the next counts as shown
    // anyway, so a page that never draws cannot keep the loop from its pace.
    bool startFrameShown(bool drewSomething);

private:
    int blankStartFrames_ = 0;
    bool idle_ = true;
    bool restOwed_ = false;  // frames ran since the last rest
    double last_ = 0;
    double next_ = 0;
};
