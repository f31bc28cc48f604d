/*
 * Draws a row of scores as a line chart in two parts. init() stores the scores, finds the best
 * one, picks the axis top and adds the text labels as children, once. draw() then paints the axes,
 * line and points from the same stored values. Both place things through plot() and pointAt(), so
 * labels and points agree. These depend on the content size, `scale_`, `scores_` and `axisTop_`,
 * which init() therefore sets before it places a label.
 */
#include "widgets/SpellScoreChart.h"

#include <cmath>
#include <string>

#include "render/Renderer.h"
#include "ui/Label.h"
#include "util/SpellPageStyle.h"

namespace {

constexpr float kValueFontSize = 24;

// A bar from `from` to `to`, `width` across, in node coordinates.
void fillSegment(qe::Renderer& renderer, const qe::Affine& nodeToWorld, qe::Vec2 from, qe::Vec2 to,
                 float width, qe::Color4B color) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Two equal points give no direction, and the divisions below would be by zero.
    if (length <= 0)
        return;
    const float cosine = dx / length;
    const float sine = dy / length;
    // Turns the x axis along the segment and moves the origin to `from`, so an upright rectangle
    // centred on y = 0 becomes the bar. From (0, 0) to (30, 40) the length is 50, cosine 0.6 and
    // sine 0.8, and (50, 0) lands on (30, 40).
    const qe::Affine along{cosine, sine, -sine, cosine, from.x, from.y};
    renderer.fillRect(nodeToWorld * along, qe::Rect(0, -width / 2, length, width), color);
}

void fillSquare(qe::Renderer& renderer, const qe::Affine& nodeToWorld, qe::Vec2 centre, float side,
                qe::Color4B color) {
    renderer.fillRect(nodeToWorld, qe::Rect(centre.x - side / 2, centre.y - side / 2, side, side), color);
}

}  // namespace

int SpellScoreChart::roundTop(int best) {
    // Candidates rise steadily, so the first that fits is the smallest: 37 passes over 5, 10 and
    // 20 and gives 50. A best of 0 still gives 5, which keeps the division in pointAt() away from
    // zero.
    for (long step = 1;; step *= 10)
        for (long mantissa : {5L, 10L, 20L})
            if (mantissa * step >= best && mantissa * step >= 5)
                return static_cast<int>(mantissa * step);
}

bool SpellScoreChart::init(qe::Size size, std::vector<int> scores, float scale, bool chinese) {
    if (!Node::init())
        return false;
    setGameClass("SpellScoreChart");
    setContentSize(size);
    scores_ = std::move(scores);
    scale_ = scale;
    int best = 0;
    // `>=` lets a later equal score win: 3, 9, 9 marks index 2. Starting from 0, a game scored 0
    // still counts as a best.
    for (std::size_t i = 0; i < scores_.size(); ++i)
        if (scores_[i] >= best) {
            best = scores_[i];
            bestIndex_ = static_cast<int>(i);
        }
    axisTop_ = roundTop(best);

    const qe::Rect area = plot();
    auto value = [&](const std::string& text, qe::Color3B color, qe::Vec2 at, qe::Vec2 anchor) {
        qe::Label* label = qe::Label::create(text, kSpellNumberFont, kValueFontSize * scale_);
        label->setColor(color);
        label->setAnchorPoint(anchor);
        label->setPosition(at.x, at.y);
        addChild(label);
    };
    const float gap = 8 * scale_;
    value("0", kInk, {area.minX() - gap, area.minY()}, {1, 0.5f});
    value(std::to_string(axisTop_), kInk, {area.minX() - gap, area.minY() + area.size.height}, {1, 0.5f});
    if (bestIndex_ >= 0) {
        const qe::Vec2 at = pointAt(static_cast<std::size_t>(bestIndex_));
        // Anchored at its bottom centre, the score clears the point: at scale 1 it sits 9 + 4 = 13
        // above the point's centre.
        value(std::to_string(best), kAccent, {at.x, at.y + kBestPointSize * scale_ / 2 + gap / 2}, {0.5f, 0});
    } else {
        qe::Label* note = qe::Label::create(chinese ? "还没有玩过" : "NO GAMES YET", kSpellTextFont,
                                            kValueFontSize * scale_);
        note->setColor(kInk);
        note->setPosition(area.minX() + area.size.width / 2, area.minY() + area.size.height / 2);
        addChild(note);
    }
    return true;
}

// At scale 1, a 400 by 200 chart leaves 326 by 148 with its corner at (56, 12). The clamps keep a
// chart smaller than its rooms from getting a negative size.
qe::Rect SpellScoreChart::plot() const {
    const qe::Size size = contentSize();
    const float left = kLeftRoom * scale_;
    const float bottom = kBottomRoom * scale_;
    return qe::Rect(left, bottom, std::max(0.0f, size.width - left - kBestPointSize * scale_),
                    std::max(0.0f, size.height - bottom - kTopRoom * scale_));
}

qe::Vec2 SpellScoreChart::pointAt(std::size_t i) const {
    const qe::Rect area = plot();
    const float slots = static_cast<float>(std::max<std::size_t>(scores_.size(), 1));
    // Each game sits in the middle of an equal slot, so the outer points stay off the plot's
    // edges.
    const float x = area.minX() + area.size.width * (static_cast<float>(i) + 0.5f) / slots;
    const float share =
        i < scores_.size() ? static_cast<float>(scores_[i]) / static_cast<float>(axisTop_) : 0;
    return {x, area.minY() + area.size.height * share};
}

void SpellScoreChart::draw(qe::Renderer& renderer, const qe::Affine& nodeToWorld) {
    const qe::Rect area = plot();
    const std::uint8_t opacity = displayedOpacity();
    const qe::Color4B ink(kInk, opacity);
    const float axis = kAxisWidth * scale_;
    renderer.fillRect(nodeToWorld,
                      qe::Rect(area.minX() - axis, area.minY() - axis, axis, area.size.height + axis), ink);
    renderer.fillRect(nodeToWorld,
                      qe::Rect(area.minX() - axis, area.minY() - axis, area.size.width + axis, axis), ink);
    for (std::size_t i = 1; i < scores_.size(); ++i)
        fillSegment(renderer, nodeToWorld, pointAt(i - 1), pointAt(i), kLineWidth * scale_, ink);
    for (std::size_t i = 0; i < scores_.size(); ++i)
        if (static_cast<int>(i) != bestIndex_)
            fillSquare(renderer, nodeToWorld, pointAt(i), kPointSize * scale_, ink);
    // Painted last so that neither the line nor a neighbouring point covers it.
    if (bestIndex_ >= 0)
        fillSquare(renderer, nodeToWorld, pointAt(static_cast<std::size_t>(bestIndex_)),
                   kBestPointSize * scale_, qe::Color4B(kAccent, opacity));
}
