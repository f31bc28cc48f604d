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

// The draws of a frame by their places in it, in order.
using DrawList = std::vector<std::size_t>;

DrawList allDraws(const KeptFrame& f) {
    DrawList list(f.draws.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] = i;
    return list;
}

// The reaches of the draws of `nowDraws` and `lastDraws` that differ between the two
// frames, in either of them, added to `changed`.
void addChangedReaches(const KeptFrame& now, const DrawList& nowDraws, const KeptFrame& last,
                       const DrawList& lastDraws, std::vector<SDL_Rect>& changed) {
    // With as many draws as the last frame, each draw is the change where it differs from
    // the draw in its place; else the draws alike at both ends of the two frames change
    // nothing and what lies between, in either frame, is the change.
    const std::size_t n = nowDraws.size(), m = lastDraws.size();
    auto same = [&](std::size_t i, std::size_t j) {
        return sameDraw(now, now.draws[nowDraws[i]], last, last.draws[lastDraws[j]]);
    };
    if (n == m) {
        for (std::size_t i = 0; i < n; ++i) {
            if (!same(i, i)) {
                changed.push_back(now.draws[nowDraws[i]].reach);
                changed.push_back(last.draws[lastDraws[i]].reach);
            }
        }
        return;
    }
    std::size_t head = 0;
    while (head < n && head < m && same(head, head))
        ++head;
    std::size_t tail = 0;
    while (tail < n - head && tail < m - head && same(n - 1 - tail, m - 1 - tail))
        ++tail;
    for (std::size_t i = head; i < n - tail; ++i)
        changed.push_back(now.draws[nowDraws[i]].reach);
    for (std::size_t i = head; i < m - tail; ++i)
        changed.push_back(last.draws[lastDraws[i]].reach);
}

// The output rectangle of a draw that reaches its rectangle (reachesItsRectangle).
SDL_Rect rectOf(const KeptDraw& d) {
    return {static_cast<int>(d.dst.x), static_cast<int>(d.dst.y), static_cast<int>(d.dst.w),
            static_cast<int>(d.dst.h)};
}

SDL_Rect shifted(SDL_Rect r, int dx, int dy) {
    r.x += dx;
    r.y += dy;
    return r;
}

// Whether `a` of `now` is `b` of `last` moved by whole pixels: the same copy or fill of the
// same size, in the same clip.
bool sameDrawMoved(const KeptDraw& a, const KeptDraw& b) {
    return a.kind != KeptDraw::Kind::Triangles && a.kind == b.kind && a.rectangle && b.rectangle &&
           a.upload.texture == b.upload.texture && a.upload.version == b.upload.version &&
           sameRect(a.clip, b.clip) && sameRect(a.src, b.src) && a.dst.w == b.dst.w && a.dst.h == b.dst.h &&
           a.flip == b.flip && a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
           a.color.a == b.color.a;
}

// Adds `r` within `clip` to `changed` when anything of it is left.
void addWithin(std::vector<SDL_Rect>& changed, const SDL_Rect& r, const SDL_Rect& clip) {
    bool outside = false;
    const SDL_Rect in = intersect(r, clip, outside);
    if (!outside)
        changed.push_back(in);
}

// The move of the layer both frames have in the same clip, and the changes left to redraw
// after it (in `changed`); no move when there is no such layer or its draws did not move.
PixelMove layerMove(const KeptFrame& now, const KeptFrame& last, std::vector<SDL_Rect>& changed) {
    const KeptLayer& ln = now.layer;
    const KeptLayer& ll = last.layer;
    if (pixelArea(ln.clip) == 0 || !sameRect(ln.clip, ll.clip))
        return {};
    const SDL_Rect clip = ln.clip;

    // Match the layer's draws in order: draws that scrolled out of the clip are missing
    // from `now`, those that scrolled in from `last`. A draw is looked for a few places on.
    constexpr std::size_t kLookAhead = 32;
    struct Pair {
        std::size_t now, last;
        int dx, dy;
    };
    std::vector<Pair> pairs;
    std::vector<bool> lastMatched(ll.end - ll.first, false);
    std::vector<std::size_t> unmatchedNow;
    std::size_t next = ll.first;
    for (std::size_t i = ln.first; i < ln.end; ++i) {
        const KeptDraw& a = now.draws[i];
        std::size_t found = ll.end;
        for (std::size_t j = next; j < ll.end && j < next + kLookAhead; ++j) {
            if (sameDrawMoved(a, last.draws[j])) {
                found = j;
                break;
            }
        }
        if (found == ll.end) {
            unmatchedNow.push_back(i);
            continue;
        }
        const KeptDraw& b = last.draws[found];
        pairs.push_back({i, found, static_cast<int>(a.dst.x - b.dst.x), static_cast<int>(a.dst.y - b.dst.y)});
        lastMatched[found - ll.first] = true;
        next = found + 1;
    }
    // The move most of the matched draws made.
    int dx = 0, dy = 0;
    std::size_t most = 0;
    for (const Pair& p : pairs) {
        const auto count = static_cast<std::size_t>(std::count_if(
            pairs.begin(), pairs.end(), [&](const Pair& q) { return q.dx == p.dx && q.dy == p.dy; }));
        if (count > most) {
            most = count;
            dx = p.dx;
            dy = p.dy;
        }
    }
    PixelMove move;
    bool outside = false;
    move.to = intersect(clip, shifted(clip, dx, dy), outside);
    if ((dx == 0 && dy == 0) || outside)
        return {};
    move.dx = dx;
    move.dy = dy;

    std::vector<SDL_Rect> out;
    // What the move uncovers: the clip outside where its pixels land.
    if (dy > 0)
        out.push_back({clip.x, clip.y, clip.w, dy});
    else if (dy < 0)
        out.push_back({clip.x, clip.y + clip.h + dy, clip.w, -dy});
    if (dx > 0)
        out.push_back({clip.x, clip.y, dx, clip.h});
    else if (dx < 0)
        out.push_back({clip.x + clip.w + dx, clip.y, -dx, clip.h});
    // A draw that moved otherwise, or a scaled one cut by the clip in either frame (its
    // pixels inside the clip may differ where the cut is elsewhere), is redrawn where it is
    // and where its last pixels went; a draw that scrolled in or out, where it is or where
    // it went.
    for (const Pair& p : pairs) {
        const KeptDraw& a = now.draws[p.now];
        const KeptDraw& b = last.draws[p.last];
        const bool cut = !sameRect(a.reach, rectOf(a)) || !sameRect(b.reach, rectOf(b));
        if (p.dx != dx || p.dy != dy || (cut && !a.cutsCleanly)) {
            out.push_back(a.reach);
            addWithin(out, shifted(b.reach, dx, dy), clip);
        }
    }
    for (std::size_t i : unmatchedNow)
        out.push_back(now.draws[i].reach);
    for (std::size_t j = ll.first; j < ll.end; ++j) {
        if (!lastMatched[j - ll.first])
            addWithin(out, shifted(last.draws[j].reach, dx, dy), clip);
    }

    // The draws outside the layer are compared as ever. In the clip, those under the layer
    // must stay where they are: a fill over all of it is the same everywhere; another draw
    // there is redrawn where it is and where the move takes its pixels. So are the draws
    // over the layer.
    DrawList outsideNow, outsideLast;
    for (std::size_t i = 0; i < now.draws.size(); ++i) {
        if (i < ln.first || i >= ln.end)
            outsideNow.push_back(i);
    }
    for (std::size_t j = 0; j < last.draws.size(); ++j) {
        if (j < ll.first || j >= ll.end)
            outsideLast.push_back(j);
    }
    addChangedReaches(now, outsideNow, last, outsideLast, out);
    for (std::size_t i : outsideNow) {
        const KeptDraw& d = now.draws[i];
        if (!SDL_HasIntersection(&d.reach, &clip) ||
            (i < ln.first && d.kind == KeptDraw::Kind::Fill && rectContains(d.reach, clip)))
            continue;
        addWithin(out, d.reach, clip);
        addWithin(out, shifted(d.reach, dx, dy), clip);
    }
    for (std::size_t j : outsideLast) {
        const KeptDraw& d = last.draws[j];
        if (SDL_HasIntersection(&d.reach, &clip) &&
            !(j < ll.first && d.kind == KeptDraw::Kind::Fill && rectContains(d.reach, clip)))
            addWithin(out, shifted(d.reach, dx, dy), clip);
    }
    changed.insert(changed.end(), out.begin(), out.end());
    return move;
}

}  // namespace

void KeptFrame::clear() {
    draws.clear();
    vertices.clear();
    indices.clear();
    layer = {};
}

bool KeptFrame::add(const KeptDraw& draw) {
    SDL_Rect bounds{0, 0, 0, 0};
    const bool rectangle = reachesItsRectangle(draw);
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
    } else if (rectangle) {
        bounds = rectOf(draw);
    } else {
        bounds = reachOf(draw.dst.x, draw.dst.y, draw.dst.x + draw.dst.w, draw.dst.y + draw.dst.h);
    }
    bool outside = false;
    const SDL_Rect reach = intersect(bounds, draw.clip, outside);
    if (outside)
        return false;  // clipped away: it changes no pixel
    KeptDraw& kept = draws.emplace_back(draw);
    kept.reach = reach;
    kept.rectangle = rectangle;
    kept.cutsCleanly = cutsCleanly(draw);
    return true;
}

bool rectContains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

std::size_t pixelArea(const SDL_Rect& r) {
    return r.w > 0 && r.h > 0 ? static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h) : 0;
}

bool changedRegions(const KeptFrame& now, const KeptFrame& last, std::vector<SDL_Rect>& regions,
                    PixelMove* move) {
    regions.clear();
    if (move)
        *move = {};
    if (now.output.x != last.output.x || now.output.y != last.output.y ||
        !sameRect(now.viewport, last.viewport) || !sameColor(now.clearColor, last.clearColor)) {
        return false;
    }
    std::vector<SDL_Rect> changed;
    const PixelMove moved = move ? layerMove(now, last, changed) : PixelMove{};
    if (!moved.any()) {
        changed.clear();
        addChangedReaches(now, allDraws(now), last, allDraws(last), changed);
    }
    if (changed.empty())
        return true;
    // Many changes (everything moves, a page fades in) are taken as one region around
    // them; where that is most of the view, a whole frame costs no more.
    constexpr std::size_t kManyChanges = 64;
    bool outside = false;
    if (changed.size() > kManyChanges) {
        SDL_Rect around = changed.front();
        for (const SDL_Rect& r : changed)
            SDL_UnionRect(&around, &r, &around);
        if (2 * pixelArea(intersect(around, now.viewport, outside)) > pixelArea(now.viewport))
            return false;
        regions.push_back(around);
    } else {
        for (const SDL_Rect& r : changed)
            addRegion(regions, r);
    }
    // A region takes in every draw it touches that a cut could change (cutsCleanly).
    for (bool grown = true; grown;) {
        grown = false;
        for (const KeptDraw& d : now.draws) {
            if (d.cutsCleanly)
                continue;
            const bool cut = std::any_of(regions.begin(), regions.end(), [&](const SDL_Rect& r) {
                return SDL_HasIntersection(&d.reach, &r) && !rectContains(r, d.reach);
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
    if (2 * total > pixelArea(now.viewport)) {
        regions.clear();
        return false;
    }
    if (move)
        *move = moved;
    return true;
}

}  // namespace qe
