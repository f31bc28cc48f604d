// How well the texts of the running page read: each shown label's colour against the
// pixels its letters cover, as the page draws without it.
//
// The letters are found by drawing the page twice more with the label in white and in
// black: where the two frames differ by more than half, the glyphs cover the pixel, what
// ever lies behind. The contrast is the WCAG ratio of the label's colour, as it shows at
// full opacity (a fade or a blinking cursor passes through less for a moment), against the
// frame drawn without the label's glyphs, at the worst pixel. The page must be drawn over the clear colour
// the game sets at launch.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Director.h"
#include "devtools/NodeInspector.h"
#include "render/OffscreenRenderer.h"
#include "scene/Node.h"
#include "testing/EngineHarness.h"
#include "ui/Label.h"

namespace readable {

// The sRGB channel as linear light.
inline double linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double luminance(qe::Color3B c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// From 1 (the same) to 21 (black on white).
inline double contrast(qe::Color3B a, qe::Color3B b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Reading {
    std::string text;
    double ratio = 0;    // the worst pixel's; 0 when no letter showed
    int inkPixels = 0;   // pixels the letters cover
    qe::Color3B behind;  // what lies behind at the worst pixel
};

// The output pixels of one rectangle (y down), read after a draw.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class Frame {
public:
    Frame(const qe::OffscreenRenderer& renderer, PixelBox box) : box_(box) {
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                const qe::Color4B c = renderer.pixel(x, y);
                pixels_.push_back({c.r, c.g, c.b});
            }
    }
    qe::Color3B at(int x, int y) const {
        const auto width = static_cast<std::size_t>(box_.x1 - box_.x0);
        return pixels_[static_cast<std::size_t>(y - box_.y0) * width + static_cast<std::size_t>(x - box_.x0)];
    }

private:
    PixelBox box_;
    std::vector<qe::Color3B> pixels_;
};

inline Frame drawn(qe::EngineHarness& h, PixelBox box) {
    qe::Director::shared().drawScene(h.renderer());
    return Frame(h.renderer(), box);
}

// Measures `label` on the running page (one pixel per point, the harness's default).
inline Reading measure(qe::EngineHarness& h, qe::Label& label) {
    Reading reading{label.string(), 0, 0, {}};
    const qe::Color3B own = label.color();
    const SDL_Surface* surface = h.renderer().surface();
    const int width = surface ? surface->w : 0, height = surface ? surface->h : 0;
    const qe::Rect bounds = qe::NodeInspector::worldBounds(label);
    PixelBox box;
    box.x0 = std::max(0, static_cast<int>(std::floor(bounds.origin.x)));
    box.x1 = std::min(width, static_cast<int>(std::ceil(bounds.origin.x + bounds.size.width)));
    box.y0 = std::max(0, height - static_cast<int>(std::ceil(bounds.origin.y + bounds.size.height)));
    box.y1 = std::min(height, height - static_cast<int>(std::floor(bounds.origin.y)));
    if (box.x1 <= box.x0 || box.y1 <= box.y0)
        return reading;

    label.setColor({255, 255, 255});
    const Frame white = drawn(h, box);
    label.setColor({0, 0, 0});
    const Frame black = drawn(h, box);
    label.setColor(own);
    // The glyphs alone go: what the label holds (a toast's panel) stays behind them.
    const bool cascades = label.cascadesOpacity();
    const std::uint8_t opacity = label.opacity();
    label.setCascadeOpacityEnabled(false);
    label.setOpacity(0);
    const Frame behind = drawn(h, box);
    label.setOpacity(opacity);
    label.setCascadeOpacityEnabled(cascades);
    qe::Director::shared().drawScene(h.renderer());

    double worst = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const qe::Color3B w = white.at(x, y), k = black.at(x, y);
            const int coverage = std::max({w.r - k.r, w.g - k.g, w.b - k.b});
            if (coverage < 128)
                continue;
            const qe::Color3B back = behind.at(x, y);
            const double ratio = contrast(own, back);
            if (reading.inkPixels == 0 || ratio < worst) {
                worst = ratio;
                reading.behind = back;
            }
            ++reading.inkPixels;
        }
    reading.ratio = worst;
    return reading;
}

// Every shown label with text on the running page, in drawing order, but those `skip` names.
inline std::vector<Reading> measureAll(qe::EngineHarness& h,
                                       const std::function<bool(const qe::Label&)>& skip = {}) {
    std::vector<Reading> readings;
    for (qe::Label* label : h.findAllOf<qe::Label>()) {
        if (label->string().empty() || qe::NodeInspector::displayedOpacity(*label) == 0 ||
            (skip && skip(*label)))
            continue;
        readings.push_back(measure(h, *label));
    }
    return readings;
}

}  // namespace readable
