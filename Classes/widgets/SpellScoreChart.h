// A chart of a mode's latest scores, drawn by the engine: a vertical axis from 0 to a round
// top with its two values, a horizontal axis, one point per game from the oldest at the
// left to the latest at the right joined by a line, and the best game marked by a larger
// point in the accent colour with its score above it. With no score it shows only the axes
// and a note that no game was played yet.
//
// Coordinates are the node's own: the origin at the lower-left corner of its content size.
#pragma once

#include <vector>

#include "base/Create.h"
#include "base/Geometry.h"
#include "scene/Node.h"

namespace qe {
class Label;
}  // namespace qe

class SpellScoreChart : public qe::Creatable<SpellScoreChart, qe::Node> {
public:
    // Room left of the plot for the axis values, and below and above it.
    static constexpr float kLeftRoom = 56;
    static constexpr float kBottomRoom = 12;
    static constexpr float kTopRoom = 40;
    static constexpr float kPointSize = 10;
    static constexpr float kBestPointSize = 18;
    static constexpr float kLineWidth = 3;
    static constexpr float kAxisWidth = 2;

    static constexpr qe::Color3B kInk{78, 74, 68};      // axes, line, values: 6.9:1 on the page
    static constexpr qe::Color3B kAccent{168, 52, 12};  // the best point and its score: 5.3:1

    // A chart of `scores` (the oldest first) filling `size` (design points; `scale` sizes the
    // rooms, points and text). `chinese` picks the note's language.
    using Node::init;
    bool init(qe::Size size, std::vector<int> scores, float scale, bool chinese);
    const char* engineClass() const override { return "Node"; }

    const std::vector<int>& scores() const { return scores_; }
    // The value at the top of the vertical axis.
    int axisTop() const { return axisTop_; }
    // Where game `i`'s point is centred.
    qe::Vec2 pointAt(std::size_t i) const;
    // The game marked as the best: the latest of the highest scores; -1 when there is none.
    int bestIndex() const { return bestIndex_; }

    // The smallest of 5, 10, 20, 50, 100, 200, ... that is at least `best`.
    static int roundTop(int best);

    void draw(qe::Renderer& renderer, const qe::Affine& nodeToWorld) override;

private:
    qe::Rect plot() const;

    std::vector<int> scores_;
    float scale_ = 1;
    int axisTop_ = 5;
    int bestIndex_ = -1;
};
