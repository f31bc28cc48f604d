// Ready-made actions a page can run on any node. Every factory returns a new, autoreleased
// action that the caller starts with Node::runAction; none keeps state of its own.
// Times in seconds, angles in degrees (positive clockwise), distances in points.
#pragma once

namespace qe {
class Action;
}

class KvAction {
public:
    KvAction() = delete;

    // Scales to b + a, b, b - a, b, 0.08 s each: one 0.32-second bounce ending at b.
    static qe::Action* bounceAction(float amplitude, float restingScale);
    // Swings to +a, -a three times and back upright, `stepTime` per swing, then rests `rest`;
    // the cycle runs `repeatCount` times (taken as unsigned), or without end when it is -1.
    static qe::Action* regular_shake(float angle, float stepTime, float rest, int repeatCount);
    // Down by d, back, up by d, back, `stepTime` each, without end; every cycle ends where it
    // began.
    static qe::Action* waggle_up_down(float distance, float stepTime);
    // Stretches the height to b + e and back three times, `stepTime` per step, then rests;
    // without end. The width stays at b.
    static qe::Action* vertical_stretch(float stretch, float stepTime, float rest, float baseScale);
    // A blinking prompt: hidden 0.72 s, fades in over 0.9 s, shown 0.64 s, fades out over 0.9 s,
    // hidden 0.28 s; 3.44 s a cycle, without end.
    static qe::Action* input_cursor_anim();
};
