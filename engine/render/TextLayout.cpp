#include "render/TextLayout.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "base/Utf8.h"
#include "render/Font.h"

namespace qe {

namespace {

struct Glyph {
    utf8::CodePoint cp;
    const Font* font;
};

bool mayBreakBetween(char32_t prev, char32_t cur) {
    if (utf8::isSpace(cur))
        return false;
    if (utf8::isSpace(prev))
        return true;
    if (utf8::isNoBreakBefore(cur) || utf8::isNoBreakAfter(prev))
        return false;
    return utf8::isCjk(prev) || utf8::isCjk(cur);
}

class LineSetter {
public:
    LineSetter(std::string_view text, const std::vector<Glyph>& glyphs) : text_(text), glyphs_(glyphs) {}

    // The first glyph after `begin`, blanks aside, at which the line from `begin` gets wider
    // than `limit` pixels; `end` when the whole line fits. Measuring every prefix would make
    // wrapping quadratic in the line's length: one pass of the face's own fitting per run
    // guesses the glyph, and two measures of the line check it. A face measures a prefix as
    // part of a longer text, so kerning against the next glyph can move the guess a glyph
    // either way; the checks then step to the first glyph whose prefix is too wide.
    std::size_t firstOverflow(std::size_t begin, std::size_t end, int limit) const {
        auto checkedFrom = [&](std::size_t i) {
            while (i < end && utf8::isSpace(glyphs_[i].cp.value))
                ++i;
            return i;
        };
        auto checkedBefore = [&](std::size_t i) {
            while (i > begin + 1) {
                --i;
                if (!utf8::isSpace(glyphs_[i].cp.value))
                    return i;
            }
            return begin;
        };
        auto tooWide = [&](std::size_t i) { return width(begin, i + 1) > limit; };
        std::size_t over = checkedFrom(std::max(begin + 1, guessOverflow(begin, end, limit)));
        while (over < end && !tooWide(over))
            over = checkedFrom(over + 1);
        for (std::size_t before = checkedBefore(over); before > begin && tooWide(before);
             before = checkedBefore(over))
            over = before;
        return over;
    }

    // Runs of one font each over glyphs [begin, end); a line that wrapped drops the
    // spaces it ends with.
    TextLine set(std::size_t begin, std::size_t end, bool wrapped = false) const {
        while (wrapped && end > begin && utf8::isSpace(glyphs_[end - 1].cp.value))
            --end;
        TextLine line;
        if (end > begin) {
            line.end = glyphs_[end - 1].cp.offset + glyphs_[end - 1].cp.length;
        } else {
            line.end = begin < glyphs_.size() ? glyphs_[begin].cp.offset : text_.size();
        }
        for (std::size_t i = begin; i < end;) {
            const std::size_t j = runEnd(i, end);
            TextRun run;
            run.font = glyphs_[i].font;
            run.text.assign(bytes(i, j));
            run.x = line.width;
            run.width = run.font ? run.font->measure(run.text) : 0;
            line.width += run.width;
            line.runs.push_back(std::move(run));
            i = j;
        }
        return line;
    }

private:
    // The end of the run of one font that starts at glyph `i`, within [i, end).
    std::size_t runEnd(std::size_t i, std::size_t end) const {
        std::size_t j = i + 1;
        while (j < end && glyphs_[j].font == glyphs_[i].font)
            ++j;
        return j;
    }
    std::string_view bytes(std::size_t begin, std::size_t end) const {
        const std::size_t from = glyphs_[begin].cp.offset;
        return text_.substr(from, glyphs_[end - 1].cp.offset + glyphs_[end - 1].cp.length - from);
    }
    // What set(begin, end).width is, without making the runs.
    int width(std::size_t begin, std::size_t end) const {
        int sum = 0;
        for (std::size_t i = begin; i < end; i = runEnd(i, end)) {
            if (glyphs_[i].font)
                sum += glyphs_[i].font->measure(bytes(i, runEnd(i, end)));
        }
        return sum;
    }
    // firstOverflow's guess: the glyph at which the face's fitting stops, run by run.
    std::size_t guessOverflow(std::size_t begin, std::size_t end, int limit) const {
        int sum = 0;
        for (std::size_t i = begin; i < end;) {
            const std::size_t j = runEnd(i, end);
            if (!glyphs_[i].font) {
                i = j;
                continue;
            }
            const Font::Fit fit = glyphs_[i].font->fit(bytes(i, j), limit - sum);
            if (fit.count < j - i)
                return i + fit.count;
            sum += fit.width;
            i = j;
        }
        return end;
    }

    std::string_view text_;
    const std::vector<Glyph>& glyphs_;
};

// Draws white coverage `src` over `dst` at (x, y); both ARGB8888. Done by hand since the
// result must keep the alpha of both (a blended blit onto a transparent surface need not).
void composite(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    for (int sy = 0; sy < src->h; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= dst->h)
            continue;
        const auto* srow =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
        auto* drow = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
        for (int sx = 0; sx < src->w; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= dst->w)
                continue;
            const Uint32 sa = srow[sx] >> 24;
            if (sa == 0)
                continue;
            const Uint32 da = drow[dx] >> 24;
            const Uint32 out = sa + (da * (255 - sa) + 127) / 255;
            drow[dx] = (out << 24) | 0x00FFFFFFu;
        }
    }
}

}  // namespace

std::string TextLine::text() const {
    std::string out;
    for (const TextRun& run : runs)
        out += run.text;
    return out;
}

TextLayout TextLayout::make(std::string_view text, const Font* primary, const Font* fallback, int wrapWidth) {
    return set(text, primary, fallback, wrapWidth, nullptr);
}

TextLayout TextLayout::makeWithBreaksOf(std::string_view text, const Font* primary, const Font* fallback,
                                        const TextLayout& wrapped) {
    return set(text, primary, fallback, 0, &wrapped.breaks_);
}

std::string TextLayout::elided(std::string_view text, const Font* primary, const Font* fallback,
                               int wrapWidth, int maxLines) {
    maxLines = std::max(1, maxLines);
    const TextLayout full = make(text, primary, fallback, wrapWidth);
    if (full.lines_.size() <= static_cast<std::size_t>(maxLines))
        return std::string(text);
    // Candidate cuts are the character boundaries up to the end of the last kept line; a
    // longer start never takes fewer lines, so the longest one that fits is searched.
    const std::size_t limit = full.lines_[static_cast<std::size_t>(maxLines) - 1].end;
    std::vector<std::size_t> cuts;
    for (const utf8::CodePoint& cp : utf8::decode(text.substr(0, limit)))
        cuts.push_back(cp.offset);
    cuts.push_back(limit);
    auto withEllipsis = [&](std::size_t cut) {
        std::string out(text.substr(0, cut));
        while (!out.empty() && (out.back() == ' ' || out.back() == '\n' || out.back() == '\r'))
            out.pop_back();
        return out + "\u2026";
    };
    auto fits = [&](std::size_t cut) {
        return make(withEllipsis(cut), primary, fallback, wrapWidth).lines_.size() <=
               static_cast<std::size_t>(maxLines);
    };
    std::size_t lo = 0, hi = cuts.size() - 1;  // cuts[lo] fits: an ellipsis alone is one line
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (fits(cuts[mid])) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return withEllipsis(cuts[lo]);
}

bool TextLayout::covers(const Font& face, std::string_view text) {
    for (const utf8::CodePoint& cp : utf8::decode(text)) {
        if (cp.value != '\r' && cp.value != '\n' && !utf8::isSpace(cp.value) && !face.hasGlyph(cp.value))
            return false;
    }
    return true;
}

TextLayout TextLayout::set(std::string_view text, const Font* primary, const Font* fallback, int wrapWidth,
                           const std::vector<std::size_t>* forcedBreaks) {
    TextLayout layout;
    if (!primary)
        primary = fallback;
    if (fallback == primary)
        fallback = nullptr;
    if (!primary)
        return layout;

    std::vector<Glyph> glyphs;
    for (const utf8::CodePoint& cp : utf8::decode(text)) {
        if (cp.value == '\r')
            continue;
        const Font* font = primary;
        if (cp.value != '\n' && !utf8::isSpace(cp.value) && fallback && !primary->hasGlyph(cp.value) &&
            fallback->hasGlyph(cp.value)) {
            font = fallback;
            layout.usesFallback_ = true;
        }
        if (cp.value != '\n' && !utf8::isSpace(cp.value) && !font->hasGlyph(cp.value))
            ++layout.missingGlyphs_;
        glyphs.push_back({cp, font});
    }

    layout.lineHeight_ = primary->lineHeight();
    layout.ascent_ = primary->ascent();
    if (layout.usesFallback_) {
        layout.lineHeight_ = std::max(layout.lineHeight_, fallback->lineHeight());
        layout.ascent_ = std::max(layout.ascent_, fallback->ascent());
    }
    for (const Font* face : {primary, layout.usesFallback_ ? fallback : nullptr}) {
        if (auto held = face ? face->weak_from_this().lock() : nullptr)
            layout.faces_.push_back(std::move(held));
    }

    const LineSetter setter(text, glyphs);
    std::size_t paragraph = 0;
    while (paragraph <= glyphs.size()) {
        std::size_t end = paragraph;
        while (end < glyphs.size() && glyphs[end].cp.value != '\n')
            ++end;

        std::size_t start = paragraph;
        bool wrapped = false;
        while (true) {
            if (wrapped) {
                while (start < end && utf8::isSpace(glyphs[start].cp.value))
                    ++start;
            }
            std::size_t cut = end;
            if (forcedBreaks) {
                const auto next = std::upper_bound(forcedBreaks->begin(), forcedBreaks->end(), start);
                if (next != forcedBreaks->end() && *next < end)
                    cut = *next;
            } else if (wrapWidth > 0) {
                const std::size_t over = setter.firstOverflow(start, end, wrapWidth);
                if (over < end) {
                    std::size_t lastBreak = start;
                    for (std::size_t i = start + 1; i <= over; ++i) {
                        if (mayBreakBetween(glyphs[i - 1].cp.value, glyphs[i].cp.value))
                            lastBreak = i;
                    }
                    cut = lastBreak;
                    if (cut == start) {
                        // A forced break between letters still keeps punctuation on its
                        // own side.
                        cut = over;
                        while (cut > start + 1 && (utf8::isNoBreakBefore(glyphs[cut].cp.value) ||
                                                   utf8::isNoBreakAfter(glyphs[cut - 1].cp.value))) {
                            --cut;
                        }
                    }
                }
            }
            layout.lines_.push_back(setter.set(start, cut, cut < end));
            if (cut >= end)
                break;
            layout.breaks_.push_back(cut);
            start = cut;
            wrapped = true;
        }
        paragraph = end + 1;
    }
    for (const TextLine& line : layout.lines_)
        layout.width_ = std::max(layout.width_, line.width);
    return layout;
}

SDL_Surface* TextLayout::rasterize(TextHAlign align) const {
    if (width_ <= 0 || lines_.empty())
        return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width_, height(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out)
        return nullptr;
    SDL_FillRect(out, nullptr, 0x00FFFFFFu);
    for (std::size_t li = 0; li < lines_.size(); ++li) {
        const TextLine& line = lines_[li];
        int x0 = 0;
        if (align == TextHAlign::Center)
            x0 = (width_ - line.width) / 2;
        if (align == TextHAlign::Right)
            x0 = width_ - line.width;
        const int top = static_cast<int>(li) * lineHeight_;
        for (const TextRun& run : line.runs) {
            if (!run.font || run.text.empty() || run.width == 0)
                continue;
            SDL_Surface* glyphs = run.font->render(run.text);
            if (!glyphs)
                continue;
            SDL_Surface* argb = glyphs;
            if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) {
                argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(glyphs);
            }
            if (argb) {
                composite(out, argb, x0 + run.x, top + ascent_ - run.font->ascent());
                SDL_FreeSurface(argb);
            }
        }
    }
    return out;
}

}  // namespace qe
