#include "render/FrameDiff.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qe {

namespace {

// The output pixels a draw between these corners (pixels, y down) may change: a pixel
// beyond them on every side, for the renderer's rounding.
SDL_Rect reachOf(float x0, float y0, float x1, float y1) {
    const int left = static_cast<int>(std::floor(std::min(x0, x1))) - 1;
    const int top = static_cast<int>(std::floor(std::min(y0, y1))) - 1;
    const int right = static_cast<int>(std::ceil(std::max(x0, x1))) + 1;
    const int bottom = static_cast<int>(std::ceil(std::max(y0, y1))) + 1;
    return {left, top, right - left, bottom - top};
}

// `a` and `b` in common; `empty` when they have no pixel in common.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b, bool& empty) {
    SDL_Rect out{0, 0, 0, 0};
    empty = SDL_IntersectRect(&a, &b, &out) == SDL_FALSE;
    return out;
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool whole(const SDL_FRect& r) {
    return std::floor(r.x) == r.x && std::floor(r.y) == r.y && std::floor(r.w) == r.w &&
           std::floor(r.h) == r.h;
}

// Whether `d` changes exactly the whole pixels of its output rectangle: a fill, or a copy
// that is not mirrored (SDL's mirrored copy goes through a path of its own).
bool reachesItsRectangle(const KeptDraw& d) {
    return d.kind != KeptDraw::Kind::Triangles && d.flip == 0 && whole(d.dst);
}

// Whether a region's edge may cut `d` and leave every pixel inside the region as the whole
// draw colours it: a fill, or a copy of one texel a pixel. A scaled copy that is cut is
// scaled from a cut source, which can pick other texels than the whole copy.
bool cutsCleanly(const KeptDraw& d) {
    return d.kind == KeptDraw::Kind::Fill ||
           (d.kind == KeptDraw::Kind::Copy && reachesItsRectangle(d) &&
            d.src.w == static_cast<int>(d.dst.w) && d.src.h == static_cast<int>(d.dst.h));
}

bool sameColor(const Color4F& a, const Color4F& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Adds `r` to `regions`, which stay apart: the regions it overlaps merge with it into one.
void addRegion(std::vector<SDL_Rect>& regions, SDL_Rect r) {
    for (std::size_t i = 0; i < regions.size();) {
        if (SDL_HasIntersection(&regions[i], &r)) {
            SDL_UnionRect(&regions[i], &r, &r);
            regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    regions.push_back(r);
}

// Whether draw `a` of `now` changes the same pixels alike as draw `b` of `last`.
bool sameDraw(const KeptFrame& now, const KeptDraw& a, const KeptFrame& last, const KeptDraw& b) {
    if (a.kind != b.kind || a.upload.texture != b.upload.texture || a.upload.version != b.upload.version ||
        !sameRect(a.clip, b.clip) || a.color.r != b.color.r || a.color.g != b.color.g ||
        a.color.b != b.color.b || a.color.a != b.color.a) {
        return false;
    }
    if (a.kind != KeptDraw::Kind::Triangles) {
        return sameRect(a.src, b.src) && a.dst.x == b.dst.x && a.dst.y == b.dst.y && a.dst.w == b.dst.w &&
               a.dst.h == b.dst.h && a.flip == b.flip;
    }
    return a.vertexCount == b.vertexCount && a.indexCount == b.indexCount &&
           std::memcmp(&now.vertices[a.firstVertex], &last.vertices[b.firstVertex],
                       a.vertexCount * sizeof(SDL_Vertex)) == 0 &&
           std::memcmp(&now.indices[a.firstIndex], &last.indices[b.firstIndex], a.indexCount * sizeof(int)) ==
               0;
}

// The reaches of the draws that differ between the two frames, in either of them.
std::vector<const SDL_Rect*> changedReaches(const KeptFrame& now, const KeptFrame& last) {
    // With as many draws as the last frame, each draw is the change where it differs from
    // the draw in its place; else the draws alike at both ends of the two frames change
    // nothing and what lies between, in either frame, is the change.
    const std::size_t n = now.draws.size(), m = last.draws.size();
    std::vector<const SDL_Rect*> changed;
    if (n == m) {
        for (std::size_t i = 0; i < n; ++i) {
            if (!sameDraw(now, now.draws[i], last, last.draws[i])) {
                changed.push_back(&now.draws[i].reach);
                changed.push_back(&last.draws[i].reach);
            }
        }
        return changed;
    }
    std::size_t head = 0;
    while (head < n && head < m && sameDraw(now, now.draws[head], last, last.draws[head]))
        ++head;
    std::size_t tail = 0;
    while (tail < n - head && tail < m - head &&
           sameDraw(now, now.draws[n - 1 - tail], last, last.draws[m - 1 - tail]))
        ++tail;
    for (std::size_t i = head; i < n - tail; ++i)
        changed.push_back(&now.draws[i].reach);
    for (std::size_t i = head; i < m - tail; ++i)
        changed.push_back(&last.draws[i].reach);
    return changed;
}

}  // namespace

void KeptFrame::clear() {
    draws.clear();
    vertices.clear();
    indices.clear();
}

bool KeptFrame::add(KeptDraw draw) {
    SDL_Rect bounds{0, 0, 0, 0};
    if (draw.kind == KeptDraw::Kind::Triangles) {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (std::size_t i = 0; i < draw.vertexCount; ++i) {
            const SDL_FPoint& p = vertices[draw.firstVertex + i].position;
            x0 = i ? std::min(x0, p.x) : p.x;
            y0 = i ? std::min(y0, p.y) : p.y;
            x1 = i ? std::max(x1, p.x) : p.x;
            y1 = i ? std::max(y1, p.y) : p.y;
        }
        bounds = reachOf(x0, y0, x1, y1);
    } else if (reachesItsRectangle(draw)) {
        bounds = {static_cast<int>(draw.dst.x), static_cast<int>(draw.dst.y), static_cast<int>(draw.dst.w),
                  static_cast<int>(draw.dst.h)};
    } else {
        bounds = reachOf(draw.dst.x, draw.dst.y, draw.dst.x + draw.dst.w, draw.dst.y + draw.dst.h);
    }
    bool outside = false;
    draw.reach = intersect(bounds, draw.clip, outside);
    if (outside)
        return false;  // clipped away: it changes no pixel
    draws.push_back(draw);
    return true;
}

std::size_t pixelArea(const SDL_Rect& r) {
    return r.w > 0 && r.h > 0 ? static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h) : 0;
}

bool changedRegions(const KeptFrame& now, const KeptFrame& last, std::vector<SDL_Rect>& regions) {
    regions.clear();
    if (now.output.x != last.output.x || now.output.y != last.output.y ||
        !sameRect(now.viewport, last.viewport) || !sameColor(now.clearColor, last.clearColor)) {
        return false;
    }
    const std::vector<const SDL_Rect*> changed = changedReaches(now, last);
    if (changed.empty())
        return true;
    // Many changes (everything moves, a page fades in) are taken as one region around
    // them; where that is most of the view, a whole frame costs no more.
    constexpr std::size_t kManyChanges = 64;
    bool outside = false;
    if (changed.size() > kManyChanges) {
        SDL_Rect around = *changed.front();
        for (const SDL_Rect* r : changed)
            SDL_UnionRect(&around, r, &around);
        if (2 * pixelArea(intersect(around, now.viewport, outside)) > pixelArea(now.viewport))
            return false;
        regions.push_back(around);
    } else {
        for (const SDL_Rect* r : changed)
            addRegion(regions, *r);
    }
    // A region takes in every draw it touches that a cut could change (cutsCleanly).
    for (bool grown = true; grown;) {
        grown = false;
        for (const KeptDraw& d : now.draws) {
            if (cutsCleanly(d))
                continue;
            const bool cut = std::any_of(regions.begin(), regions.end(), [&](const SDL_Rect& r) {
                return SDL_HasIntersection(&d.reach, &r) && !contains(r, d.reach);
            });
            if (cut) {
                addRegion(regions, d.reach);
                grown = true;
            }
        }
    }
    std::size_t total = 0;
    for (SDL_Rect& r : regions) {
        r = intersect(r, now.viewport, outside);
        total += outside ? 0 : pixelArea(r);
    }
    std::erase_if(regions, [](const SDL_Rect& r) { return pixelArea(r) == 0; });
    // Past half the view a whole frame costs hardly more.
    return 2 * total <= pixelArea(now.viewport);
}

}  // namespace qe
