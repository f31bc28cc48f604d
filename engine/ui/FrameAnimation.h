// Plays sprite frames one after another on a Sprite.
//
// Each frame shows for its delay units times the delay per unit, in the order given; the
// sprite keeps the last frame when the animation ends (or is stopped).
#pragma once

#include <string>
#include <vector>

#include "actions/IntervalAction.h"
#include "base/RefPtr.h"
#include "ui/SpriteFrame.h"

namespace qe {

class FrameAnimation : public IntervalAction {
public:
    struct Frame {
        RefPtr<SpriteFrame> frame;
        float delayUnits = 1;
    };

    // `frames` each with its units; `delayPerUnit` in seconds. Null frames are dropped
    // with a log line. Autoreleased.
    static FrameAnimation* create(const std::vector<Frame>& frames, float delayPerUnit);
    // Every frame with the same units.
    static FrameAnimation* create(const std::vector<SpriteFrame*>& frames, float delayUnits,
                                  float delayPerUnit);
    // Frames named `format` (printf, one %d) for the numbers first..last of the sprite
    // frame cache (the sheet must be loaded); missing names are dropped with a log line.
    static FrameAnimation* createWithFrameNames(const std::string& format, int first, int last,
                                                float delayUnits, float delayPerUnit);

    bool init(const std::vector<Frame>& frames, float delayPerUnit);
    void startWithTarget(Node* target) override;
    void update(float t) override;

    const std::vector<Frame>& frames() const { return frames_; }
    float delayPerUnit() const { return delayPerUnit_; }
    // The index of the frame shown last, or -1 before the first.
    int currentFrameIndex() const { return shown_; }

private:
    std::vector<Frame> frames_;
    std::vector<float> ends_;  // each frame's end, as a fraction of the duration
    float delayPerUnit_ = 0;
    int shown_ = -1;
};

}  // namespace qe
