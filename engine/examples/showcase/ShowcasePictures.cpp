/*
 * Rasterises simple shapes on the CPU and stores them as textures in the shared cache. install()
 * calls make() for each picture; make() leaves a cached path alone, otherwise it creates a clear
 * surface, lets a lambda draw on it and adds the result. The lambdas layer shapes from back to
 * front with paint(), which knows a shape only as a yes-or-no answer for a point. install() takes
 * the button paths from button(), so callers of button() get the same names.
 */
#include "showcase/ShowcasePictures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "base/Geometry.h"
#include "platform/FileUtils.h"
#include "render/Texture.h"
#include "render/TextureCache.h"

namespace qe {

namespace {

// Coverage of a pixel by a shape, from 4 x 4 samples: smooth edges without a library.
using Inside = std::function<bool(float x, float y)>;

// Blends `colour` over what the surface already holds. It writes bytes directly, so the surface
// must have four bytes per pixel in the order R, G, B, A.
void paint(SDL_Surface* s, const Inside& inside, Color4B colour) {
    auto* pixels = static_cast<std::uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4) ? 1 : 0;
            }
            // Besides saving work, this keeps an untouched clear pixel away from the division by
            // `out`, which would be 0 there.
            if (!hits)
                continue;
            std::uint8_t* p = pixels + y * s->pitch + x * 4;
            // With 8 of 16 samples inside and an opaque colour, a is 0.5. Over a clear pixel out
            // is 0.5 too, so the colour comes through unchanged and the stored alpha is 128.
            const float a = colour.a / 255.0f * hits / 16.0f;
            const float under = p[3] / 255.0f;
            const float out = a + under * (1 - a);
            const std::uint8_t c[3] = {colour.r, colour.g, colour.b};
            // The surface keeps colour that is not multiplied by alpha, hence the division by
            // `out`.
            for (int i = 0; i < 3; ++i)
                p[i] = static_cast<std::uint8_t>((c[i] * a + p[i] * under * (1 - a)) / out);
            p[3] = static_cast<std::uint8_t>(std::lround(out * 255));
        }
    }
}

Inside roundedRect(float x0, float y0, float x1, float y1, float radius) {
    return [=](float x, float y) {
        if (x < x0 || x > x1 || y < y0 || y > y1)
            return false;
        // The nearest point of the box shrunk by the radius; only near a corner can it be further
        // away than the radius. In the 48 x 48 panel with radius 14, (1, 1) clamps to (14, 14) and
        // 338 > 196 puts it outside, while (1, 24) gives 169 and is inside. Each side must be at
        // least twice the radius, or the clamp bounds cross.
        const float cx = std::clamp(x, x0 + radius, x1 - radius);
        const float cy = std::clamp(y, y0 + radius, y1 - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

Inside circle(float cx, float cy, float r) {
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

// A five-pointed star: inside when the point is inside the polygon of its ten corners.
Inside star(float cx, float cy, float outer, float inner) {
    std::vector<Vec2> corners;
    for (int i = 0; i < 10; ++i) {
        // Corners are 36 degrees apart, starting at -90 degrees, which is straight up because y
        // grows downwards.
        const float angle = static_cast<float>(M_PI) * (i / 5.0f - 0.5f);
        const float r = i % 2 ? inner : outer;
        corners.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return [corners](float x, float y) {
        bool in = false;
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Vec2 a = corners[i], b = corners[j];
            // Each edge crossed to the right of the point flips the answer. The first test also
            // rules out horizontal edges, so the division never meets a zero height.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                in = !in;
        }
        return in;
    };
}

void make(const char* path, int w, int h, const std::function<void(SDL_Surface*)>& draw) {
    auto& cache = TextureCache::shared();
    if (cache.contains(path))
        return;
    // RGBA32 means the byte order R, G, B, A on any machine, as paint() expects.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return;
    SDL_FillRect(surface, nullptr, 0);
    draw(surface);
    cache.add(FileUtils::shared().fullPath(path), Texture::createWithSurface(surface, path));
}

const Color4B kButtonColours[3] = {{214, 69, 65, 255}, {80, 160, 90, 255}, {60, 110, 200, 255}};

}  // namespace

const char* ShowcasePictures::button(int index, bool pressed) {
    // Static, so the returned pointers stay valid after the call.
    static const std::string names[6] = {"showcase/button_0.png",         "showcase/button_1.png",
                                         "showcase/button_2.png",         "showcase/button_0_pressed.png",
                                         "showcase/button_1_pressed.png", "showcase/button_2_pressed.png"};
    // An index out of range takes the nearest button: button(5, true) gives 2 + 3,
    // "button_2_pressed".
    return names[std::clamp(index, 0, 2) + (pressed ? 3 : 0)].c_str();
}

void ShowcasePictures::install() {
    // White, so the sprite's colour tints it.
    make(kBall, 64, 64, [](SDL_Surface* s) {
        paint(s, circle(32, 32, 30), {255, 255, 255, 255});
        paint(s, circle(24, 22, 9), {255, 255, 255, 120});
    });
    make(kStar, 72, 72, [](SDL_Surface* s) { paint(s, star(36, 38, 34, 14), {250, 200, 40, 255}); });
    make(kPanel, 48, 48, [](SDL_Surface* s) {
        paint(s, roundedRect(0, 0, 48, 48, 14), {120, 110, 90, 255});
        // The radius shrinks with the 3-pixel inset, 14 to 11, which keeps the border equally wide
        // round the corners.
        paint(s, roundedRect(3, 3, 45, 45, 11), {250, 248, 240, 255});
    });
    for (int i = 0; i < 3; ++i) {
        for (bool pressed : {false, true}) {
            Color4B c = kButtonColours[i];
            if (pressed)
                c = {static_cast<std::uint8_t>(c.r * 0.7f), static_cast<std::uint8_t>(c.g * 0.7f),
                     static_cast<std::uint8_t>(c.b * 0.7f), 255};
            make(button(i, pressed), 170, 72, [c](SDL_Surface* s) {
                paint(s, roundedRect(0, 0, 170, 72, 18), {60, 50, 40, 255});
                paint(s, roundedRect(3, 3, 167, 69, 15), c);
            });
        }
    }
}

}  // namespace qe
