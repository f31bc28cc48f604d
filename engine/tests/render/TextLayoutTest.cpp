#include "render/TextLayout.h"

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/Utf8.h"
#include "render/Font.h"
#include "render/FontCache.h"
#include "tests/render/RenderFixture.h"

using qe::FontCache;
using qe::TextLayout;

namespace {

// Holds the two faces the layout tests use. The pointers come from the shared FontCache and are
// not freed here, which lets a test compare them with the fonts found in runs.
class TextLayoutTest : public qe::testing::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The skip returns from SetUp and gtest then leaves out the test body, so no test runs
        // with the null font pointers. A failed ASSERT below has the same effect.
        if (!haveFonts())
            GTEST_SKIP() << "fonts-dejavu-core and fonts-wqy-microhei are not installed";
        latinFont_ = FontCache::shared().get("fonts/Copperplate.ttf", 24);
        cjkFont_ = FontCache::shared().fallback(24);
        ASSERT_NE(latinFont_, nullptr);
        ASSERT_NE(cjkFont_, nullptr);
    }
    // A width of 0 turns wrapping off, and only line breaks in the text then start new lines.
    TextLayout layout(const std::string& text, int width) {
        return TextLayout::make(text, latinFont_, cjkFont_, width);
    }
    // Puts the separator between lines, not after the last. Wrapping drops the space it breaks at,
    // so English is restored with " ", while breaks between characters drop nothing and need "".
    static std::string joined(const TextLayout& l, const std::string& separator) {
        std::string out;
        for (std::size_t i = 0; i < l.lines().size(); ++i)
            out += (i ? separator : "") + l.lines()[i].text();
        return out;
    }

    qe::Font* latinFont_ = nullptr;
    qe::Font* cjkFont_ = nullptr;
};

}  // namespace

// Each malformed byte becomes its own U+FFFD: the two bytes of a cut sequence give two, and the
// three bytes of an encoded surrogate give three.
TEST(Utf8Test, DecodesWellFormedAndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    // The stray byte's literal is written in two pieces because a hex escape takes in all hex
    // digits after it, and the letter b is one.
    const Case cases[] = {
        {"ab", U"ab"},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", U"你好"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFF"
         "b",
         U"a\uFFFDb"},                            // stray byte
        {"\xE4\xBD", U"\uFFFD\uFFFD"},            // cut sequence at the end
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const Case& c : cases) {
        std::u32string got;
        for (const auto& cp : qe::utf8::decode(c.text))
            got += cp.value;
        EXPECT_EQ(got, c.expected) << c.text;
        std::string round;
        for (char32_t cp : c.expected)
            qe::utf8::append(round, cp);
        // Encoding gives the input back only where nothing was replaced: U+FFFD encodes as three
        // bytes of its own, not as the bad byte it stands for.
        if (c.expected.find(U'\uFFFD') == std::u32string::npos) {
            EXPECT_EQ(round, c.text);
        }
    }
}

TEST_F(TextLayoutTest, EnglishWrapsAtWordsWithinTheWidth) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    const TextLayout l = layout(text, 150);
    // Without a second line the checks below would pass and say nothing about wrapping.
    ASSERT_GT(l.lines().size(), 1u);
    for (const auto& line : l.lines()) {
        EXPECT_LE(line.width, 150) << line.text();
        EXPECT_NE(line.text().front(), ' ');
        EXPECT_NE(line.text().back(), ' ');
    }
    EXPECT_EQ(joined(l, " "), text);  // whole words only, nothing lost
    EXPECT_FALSE(l.usesFallback());
    // With no fallback characters the line height is the Latin face's alone.
    EXPECT_EQ(l.height(), static_cast<int>(l.lines().size()) * latinFont_->lineHeight());

    const TextLayout unwrapped = layout(text, 0);
    EXPECT_EQ(unwrapped.lines().size(), 1u);
    EXPECT_GT(unwrapped.width(), 150);
}

// Greedy wrapping: every line but a paragraph's last is as long as the width allows, so the
// line with the next word (or, inside a word or Chinese text, the next character and the
// marks it keeps) is too wide. Kerned pairs ("AV", "To", "y.") make a start measured alone differ from the
// same start measured inside the line, so every width is tried.
TEST_F(TextLayoutTest, EveryLineTakesAllThatFitsAtAnyWidth) {
    struct Case {
        std::string text;
        bool cjk;
    };
    const Case cases[] = {
        {"AVAWAY To Tyy. WAVE LTA fly Vo Yo. AT&T Wa Te Ta LY", false},
        {"quick affluent typewriter qwertyuiopasdfghjklzxcvbnm jazz", false},
        {"用字母拼出一个单词然后检查答案是否正确时间到了游戏结束", true},
    };
    for (const Case& c : cases) {
        // The longer line is measured in one face, so each case keeps to characters of a single
        // face and the flag says which.
        const qe::Font* font = c.cjk ? cjkFont_ : latinFont_;
        for (int width = 30; width <= 420; ++width) {
            const TextLayout l = layout(c.text, width);
            std::size_t at = 0;  // byte offset of the line in the text
            for (std::size_t i = 0; i < l.lines().size(); ++i) {
                const std::string line = l.lines()[i].text();
                // Lines must be consecutive pieces of the text. This stops the test on a mismatch,
                // since later offsets build on this one.
                ASSERT_EQ(c.text.compare(at, line.size(), line), 0) << width;
                const std::size_t next = at + line.size();
                // A line must hold at least one character even if that character is wider than the
                // limit, so the limit is checked only from two characters up.
                if (qe::utf8::decode(line).size() > 1) {
                    EXPECT_LE(l.lines()[i].width, width) << line;
                }
                if (i + 1 == l.lines().size())
                    break;
                std::string longer;
                // The break was at a space, so the next candidate is the line, the space and the
                // whole next word. For the line "quick" at offset 0, next is 5 and wordEnd is 14,
                // giving "quick affluent", and the next line starts at 6, past the space.
                if (c.text[next] == ' ') {
                    const std::size_t wordEnd = c.text.find(' ', next + 1);
                    longer =
                        c.text.substr(at, wordEnd == std::string::npos ? std::string::npos : wordEnd - at);
                    at = next + 1;
                } else {
                    // The next character, with the marks that may not start a line after it.
                    std::size_t end = next;
                    for (const auto& cp : qe::utf8::decode(c.text.substr(next))) {
                        // The first character is always taken, as end still equals next. Marks
                        // after it join in because a break before them is not allowed, so the
                        // layout could not have added the character without them.
                        if (end > next && !qe::utf8::isNoBreakBefore(cp.value))
                            break;
                        // Offsets count bytes, not characters: 用 moves end on by 3.
                        end += cp.length;
                    }
                    longer = c.text.substr(at, end - at);
                    at = next;
                }
                EXPECT_GT(font->measure(longer), width) << "width " << width << ": \"" << line << "\"";
            }
        }
    }
}

// The count is of occurrences, not of distinct characters: the third case has the same missing
// character twice and expects 2.
TEST_F(TextLayoutTest, CountsCharactersNeitherFaceHas) {
    struct Case {
        const char* text;
        int missing;
    };
    // U+0F00 (Tibetan) is in neither face; blanks and line breaks never count.
    for (const Case& c :
         {Case{"cat 用", 0}, Case{"a\u0F00b", 1}, Case{"\u0F00 \u0F00\n用", 2}, Case{" \n", 0}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(layout(c.text, 0).missingGlyphCount(), c.missing);
    }
}

TEST_F(TextLayoutTest, AWordLongerThanTheLineBreaksBetweenLetters) {
    const std::string text = "abcdefghijklmnopqrstuvwxyz";
    const TextLayout l = layout(text, 100);
    ASSERT_GT(l.lines().size(), 2u);
    for (const auto& line : l.lines())
        EXPECT_LE(line.width, 100) << line.text();
    EXPECT_EQ(joined(l, ""), text);
}

TEST_F(TextLayoutTest, ChineseWrapsBetweenCharactersInTheFallbackFace) {
    const std::string text = "用字母拼出一个单词然后检查答案是否正确";
    const TextLayout l = layout(text, 130);
    ASSERT_GT(l.lines().size(), 1u);
    EXPECT_TRUE(l.usesFallback());
    for (const auto& line : l.lines()) {
        EXPECT_LE(line.width, 130) << line.text();
        // An empty run list would let the loop below pass without checking a face.
        ASSERT_FALSE(line.runs.empty());
        for (const auto& run : line.runs)
            EXPECT_EQ(run.font, cjkFont_);
    }
    // A full line leaves no room for one more character.
    const int perChar = cjkFont_->measure("用");
    // Only the first line is tested for fullness, since the last one may be short.
    EXPECT_GT(l.lines()[0].width + perChar, 130);
    EXPECT_EQ(joined(l, ""), text);
    // Once the fallback is used, the line height is the larger of the two faces, even though no
    // Latin character appears here.
    EXPECT_EQ(l.lineHeight(), std::max(latinFont_->lineHeight(), cjkFont_->lineHeight()));
}

// The space stays in the Latin run before it, and the second run starts exactly where the first
// ends, with no gap or overlap.
TEST_F(TextLayoutTest, MixedTextUsesEachFaceForItsOwnCharacters) {
    const TextLayout l = layout("apple 苹果", 0);
    ASSERT_EQ(l.lines().size(), 1u);
    const auto& runs = l.lines()[0].runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "apple ");
    EXPECT_EQ(runs[0].font, latinFont_);
    EXPECT_EQ(runs[1].text, "苹果");
    EXPECT_EQ(runs[1].font, cjkFont_);
    EXPECT_EQ(runs[1].x, runs[0].width);
    EXPECT_EQ(l.width(), runs[0].width + runs[1].width);
}

TEST_F(TextLayoutTest, PunctuationStaysOffTheWrongEndOfALine) {
    // Widths chosen so that a plain character break would put the mark at a line start.
    const int w2 = cjkFont_->measure("你好");
    struct Case {
        std::string text;
        int width;
    };
    // At the width of two characters, the first text would break as 你好 and then ，世, with the comma
    // leading a line. Only the line ends are checked here, not the widths, so the test does not
    // fix how the layout makes room for the mark.
    const Case cases[] = {
        {"你好，世界。再见！", w2},
        {"你好。", w2},
        {"他说《红楼梦》好", w2},
        {"word, word, word.", latinFont_->measure("word")},
    };
    for (const Case& c : cases) {
        const TextLayout l = layout(c.text, c.width);
        for (std::size_t i = 0; i < l.lines().size(); ++i) {
            const auto cps = qe::utf8::decode(l.lines()[i].text());
            ASSERT_FALSE(cps.empty()) << c.text;
            // The first line is exempt because no break comes before it, and the last line is
            // exempt from the check below because none follows it.
            if (i > 0) {
                EXPECT_FALSE(qe::utf8::isNoBreakBefore(cps.front().value)) << c.text << " line " << i;
            }
            if (i + 1 < l.lines().size()) {
                EXPECT_FALSE(qe::utf8::isNoBreakAfter(cps.back().value)) << c.text;
            }
        }
    }
}

TEST_F(TextLayoutTest, NewlinesBreakAndBlankLinesKeepTheirHeight) {
    struct Case {
        std::string text;
        std::size_t lines;
    };
    // A break at the end opens one more, empty line, so "a\n" has 2. Empty text still has one
    // line, and "\r\n" counts as a single break.
    const Case cases[] = {{"a\nb", 2}, {"a\n\nb", 3}, {"a\n", 2}, {"", 1}, {" ", 1}, {"a\r\nb", 2}};
    for (const Case& c : cases) {
        const TextLayout l = layout(c.text, 0);
        EXPECT_EQ(l.lines().size(), c.lines) << c.text;
        EXPECT_EQ(l.height(), static_cast<int>(c.lines) * latinFont_->lineHeight()) << c.text;
    }
    EXPECT_GT(layout(" ", 0).width(), 0);
    EXPECT_EQ(layout("", 0).width(), 0);
    // Text of zero width has no picture, so callers of rasterize must expect null even though the
    // layout has a height.
    EXPECT_EQ(layout("", 0).rasterize(qe::TextHAlign::Left), nullptr);
}

TEST_F(TextLayoutTest, RasterizesWhiteCoverageAlignedPerLine) {
    const TextLayout l = layout("WWWWWW\nI", 0);
    for (auto align : {qe::TextHAlign::Left, qe::TextHAlign::Center, qe::TextHAlign::Right}) {
        SDL_Surface* s = l.rasterize(align);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, l.width());
        EXPECT_EQ(s->h, l.height());
        // Where the second line's ink sits tells the alignment.
        int minX = s->w, maxX = -1;
        bool onlyWhite = true;
        // Rows start at the second line. The first is the widest and fills the surface, so its
        // place would be the same for each alignment.
        for (int y = l.lineHeight(); y < s->h; ++y) {
            // The pitch is in bytes, so it is added to a byte pointer before the cast to 32-bit
            // pixels.
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                if ((row[x] >> 24) > 128) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
                // Colour is checked in transparent pixels too: coverage lives in the top byte
                // alone, and the other three stay white whatever the alpha.
                if ((row[x] & 0xFFFFFF) != 0xFFFFFF)
                    onlyWhite = false;
            }
        }
        ASSERT_GE(maxX, 0);
        EXPECT_TRUE(onlyWhite);
        // On a surface 120 wide, the middle of the ink must lie below 30 for left, within 45 to 75
        // for centre and above 90 for right.
        const int mid = (minX + maxX) / 2;
        if (align == qe::TextHAlign::Left) {
            EXPECT_LT(mid, s->w / 4);
        }
        if (align == qe::TextHAlign::Center) {
            EXPECT_NEAR(mid, s->w / 2, s->w / 8);
        }
        if (align == qe::TextHAlign::Right) {
            EXPECT_GT(mid, 3 * s->w / 4);
        }
        // The caller owns the surface that rasterize returns, a new one for each alignment.
        SDL_FreeSurface(s);
    }
}

TEST_F(TextLayoutTest, FontCacheSharesFontsAndLogsAMissingFileOnce) {
    auto& cache = FontCache::shared();
    EXPECT_EQ(cache.get("fonts/Copperplate.ttf", 24), latinFont_);
    EXPECT_NE(cache.get("fonts/Copperplate.ttf", 25), latinFont_);
    EXPECT_EQ(cache.get("Arial", 24), latinFont_);  // another name of the same file
    EXPECT_EQ(cache.get("fonts/Nope.ttf", 24), nullptr);
    // A second size of the missing file must not add a log line: the miss is reported per file,
    // not per file and size.
    EXPECT_EQ(cache.get("fonts/Nope.ttf", 30), nullptr);
    int lines = 0;
    for (const std::string& line : log_->lines())
        lines += line.find("fonts/Nope.ttf") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // Without a primary face everything is set in the fallback.
    const TextLayout l = TextLayout::make("abc", nullptr, cjkFont_, 0);
    ASSERT_EQ(l.lines().size(), 1u);
    EXPECT_EQ(l.lines()[0].runs[0].font, cjkFont_);
}

// Faces of ever new sizes do not pile up: the cache closes the least recently used one no
// layout holds, a face a layout holds stays open, and a face opened again sets text as the
// one it replaced did.
TEST_F(TextLayoutTest, FontCacheKeepsABoundedSetOfFacesAndLayoutsKeepTheirsOpen) {
    auto& cache = FontCache::shared();
    const std::string text = "Spell the word 拼写单词，before time runs out";
    const TextLayout held = TextLayout::make(text, cache.get("Arial", 11), cache.fallback(11), 150);
    const std::weak_ptr<const qe::Font> heldFace = cache.get("Arial", 11)->weak_from_this();
    const std::weak_ptr<const qe::Font> unheld = cache.get("Arial", 9)->weak_from_this();
    SDL_Surface* before = held.rasterize(qe::TextHAlign::Left);
    ASSERT_NE(before, nullptr);
    const std::string firstLines = joined(held, "|");
    const int firstWidth = held.width();
    for (int size = 12; size < 12 + 2 * static_cast<int>(FontCache::kKeptFaces); ++size) {
        TextLayout::make(text, cache.get("Arial", size), cache.fallback(size), 150);
        ASSERT_LE(cache.keptCount(), FontCache::kKeptFaces + 2);
    }
    // The bound, and the held layout's two faces.
    EXPECT_EQ(cache.keptCount(), FontCache::kKeptFaces + 2);
    EXPECT_FALSE(heldFace.expired()) << "a face the layout is set in was closed";
    EXPECT_TRUE(unheld.expired()) << "the oldest face no layout holds is still open";
    SDL_Surface* after = held.rasterize(qe::TextHAlign::Left);
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(after->h * after->pitch, before->h * before->pitch);
    EXPECT_EQ(std::memcmp(after->pixels, before->pixels, static_cast<std::size_t>(before->h * before->pitch)),
              0);
    SDL_FreeSurface(before);
    SDL_FreeSurface(after);
    const TextLayout again = TextLayout::make(text, cache.get("Arial", 11), cache.fallback(11), 150);
    EXPECT_EQ(joined(again, "|"), firstLines);
    EXPECT_EQ(again.width(), firstWidth);
}

// The glyphs a face renders stay in it (SDL_ttf's cache, counted among SDL's live
// allocations) while a layout holds the face, so a clock drawn again renders nothing anew;
// once no layout holds it, the next request to the cache lets them go, so the characters of
// every meaning shown in a long session do not pile up in the CJK face. Text set in the face
// again renders to the same pixels.
TEST_F(TextLayoutTest, AFaceNoLayoutHoldsLetsItsRenderedGlyphsGo) {
    auto& cache = FontCache::shared();
    qe::Font* face = cache.fallback(37);
    ASSERT_NE(face, nullptr);
    std::string text;
    int characters = 0;
    for (char32_t cp = 0x4E00; characters < 200 && cp < 0x9FA5; ++cp) {
        if (face->hasGlyph(cp)) {
            qe::utf8::append(text, cp);
            ++characters;
        }
    }
    ASSERT_EQ(characters, 200);
    const auto rasterized = [](const TextLayout& l) {
        SDL_Surface* s = l.rasterize(qe::TextHAlign::Left);
        std::vector<unsigned char> pixels;
        if (s) {
            const auto* bytes = static_cast<const unsigned char*>(s->pixels);
            pixels.assign(bytes, bytes + static_cast<std::size_t>(s->h * s->pitch));
            SDL_FreeSurface(s);
        }
        return pixels;
    };
    cache.get("Arial", 11);  // opened now, and the other faces' glyphs let go
    std::vector<unsigned char> first;
    int withGlyphs = 0;
    {
        const TextLayout held = TextLayout::make(text, nullptr, face, 0);
        const int before = SDL_GetNumAllocations();
        first = rasterized(held);
        ASSERT_FALSE(first.empty());
        withGlyphs = SDL_GetNumAllocations();
        EXPECT_GT(withGlyphs - before, 100) << "the face kept none of the glyphs it rendered";
        cache.get("Arial", 11);
        EXPECT_EQ(SDL_GetNumAllocations(), withGlyphs) << "a face a layout holds let its glyphs go";
    }
    cache.get("Arial", 11);
    EXPECT_LT(SDL_GetNumAllocations(), withGlyphs - 100) << "a face no layout holds kept its glyphs";
    EXPECT_EQ(cache.fallback(37), face) << "the face itself stays open";
    EXPECT_EQ(rasterized(TextLayout::make(text, nullptr, face, 0)), first);
}

// Faces held by layouts do not count against the bound: with more of them held than it, the
// face just asked for is still open after the next one is asked for.
TEST_F(TextLayoutTest, AFaceJustAskedForStaysOpenWhenLayoutsHoldMoreThanTheBound) {
    auto& cache = FontCache::shared();
    std::vector<TextLayout> held;
    for (int size = 10; size < 12 + static_cast<int>(FontCache::kKeptFaces); ++size)
        held.push_back(TextLayout::make("abc", cache.get("Arial", size), nullptr, 0));
    const std::weak_ptr<const qe::Font> first = cache.fallback(70)->weak_from_this();
    const qe::Font* second = cache.get("Arial", 70);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first.expired());
    EXPECT_GT(TextLayout::make("拼写 abc", second, first.lock().get(), 0).width(), 0);
}

TEST_F(TextLayoutTest, AMeasuringFaceSetsTextAsAFaceOpenedAtItsSize) {
    auto& cache = FontCache::shared();
    const std::string text = "Spell the word 拼写单词，before time runs out 在时间用完之前";
    qe::Font* first = cache.measuring("fonts/Copperplate.ttf", 9);
    ASSERT_NE(first, nullptr);
    // Up, down and back to a size already set: each as a face opened at that size.
    for (int size : {9, 31, 17, 24, 17, 50, 9}) {
        SCOPED_TRACE(size);
        qe::Font* measuring = cache.measuring("fonts/Copperplate.ttf", size);
        qe::Font* measuringFallback = cache.measuringFallback(size);
        EXPECT_EQ(measuring, first);  // one face per file, whatever the size
        ASSERT_NE(measuringFallback, nullptr);
        EXPECT_EQ(measuring->pixelSize(), size);
        const qe::Font* kept = cache.get("fonts/Copperplate.ttf", size);
        const qe::Font* keptFallback = cache.fallback(size);
        EXPECT_EQ(measuring->lineHeight(), kept->lineHeight());
        EXPECT_EQ(measuring->ascent(), kept->ascent());
        EXPECT_EQ(measuringFallback->height(), keptFallback->height());
        for (int wrap : {0, 120, 300}) {
            const TextLayout a = TextLayout::make(text, measuring, measuringFallback, wrap);
            const TextLayout b = TextLayout::make(text, kept, keptFallback, wrap);
            EXPECT_EQ(a.width(), b.width()) << wrap;
            EXPECT_EQ(a.height(), b.height()) << wrap;
            EXPECT_EQ(joined(a, "|"), joined(b, "|")) << wrap;
        }
    }
}

TEST_F(TextLayoutTest, MalformedTextStillLaysOut) {
    // The literal is split before "cd" because c and d are hex digits and would be read as part of
    // the \xFE escape.
    const TextLayout l = layout(std::string("ab\xFF\xFE"
                                            "cd\xE4"),
                                0);
    ASSERT_EQ(l.lines().size(), 1u);
    EXPECT_GT(l.width(), 0);
    SDL_Surface* s = l.rasterize(qe::TextHAlign::Left);
    EXPECT_NE(s, nullptr);
    SDL_FreeSurface(s);
}

TEST_F(TextLayoutTest, ElidingKeepsTheLongestStartThatFitsWithAnEllipsis) {
    struct Case {
        std::string text;
        int width;
        int maxLines;
    };
    const Case cases[] = {
        {"the quick brown fox jumps over the lazy dog and runs on", 150, 2},
        {"用字母拼出一个单词然后检查答案是否正确再拼下一个单词", 130, 2},
        {"n. 苹果；苹果树\nv. 摘苹果；像苹果一样红的东西", 140, 1},
        {"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", 100, 3},
    };
    const std::string ellipsis = "\u2026";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The full text must need more lines than allowed, or elided would return it unchanged and
        // the ellipsis check would fail.
        ASSERT_GT(layout(c.text, c.width).lines().size(), static_cast<std::size_t>(c.maxLines));
        const std::string cut = TextLayout::elided(c.text, latinFont_, cjkFont_, c.width, c.maxLines);
        ASSERT_TRUE(cut.ends_with(ellipsis)) << cut;
        // The size is in bytes, three for the ellipsis in UTF-8, which leaves the part kept from
        // the text.
        const std::string kept = cut.substr(0, cut.size() - ellipsis.size());
        EXPECT_TRUE(c.text.starts_with(kept)) << cut;
        const TextLayout shown = layout(cut, c.width);
        EXPECT_LE(shown.lines().size(), static_cast<std::size_t>(c.maxLines));
        for (const auto& line : shown.lines())
            EXPECT_LE(line.width, c.width) << line.text();
        // One character more would not have fitted: the cut is at the end of the last line.
        const auto next = qe::utf8::decode(std::string_view(c.text).substr(kept.size()));
        // Extends the kept part up to and including the next character that is not a space or line
        // break. A blank alone might not need more room, so it would not show that the cut came
        // too early.
        std::size_t longer = kept.size();
        for (const auto& cp : next) {
            longer += cp.length;
            if (cp.value != ' ' && cp.value != '\n')
                break;
        }
        EXPECT_GT(layout(c.text.substr(0, longer) + ellipsis, c.width).lines().size(),
                  static_cast<std::size_t>(c.maxLines));
    }
    // Text that already fits is given back whole.
    EXPECT_EQ(TextLayout::elided("apple 苹果", latinFont_, cjkFont_, 300, 1), "apple 苹果");
    // A line break inside the text uses up one of the allowed lines, so two short lines fit a
    // limit of 2 exactly.
    EXPECT_EQ(TextLayout::elided("one\ntwo", latinFont_, cjkFont_, 300, 2), "one\ntwo");
}
