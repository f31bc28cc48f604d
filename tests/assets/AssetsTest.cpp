// The generated asset tree, checked the way the game uses it: every name the game asks
// for resolves through the file utilities to a file of the right kind, and the pictures
// have the sizes the pages' layouts rely on.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "audio/SoundClip.h"
#include "base/ReleasePool.h"
#include "platform/FileUtils.h"
#include "render/OffscreenRenderer.h"
#include "render/PngFile.h"
#include "testing/ScratchDir.h"
#include "ui/Label.h"
#include "ui/SpriteFrame.h"
#include "ui/SpriteFrameCache.h"

namespace fs = std::filesystem;

namespace {

// ---- What the game asks for -------------------------------------------------------------

struct ThemeWords {
    const char* tile;    // in the tile pictures' names
    const char* result;  // in the result pages' names
    uint8_t letter[3];   // the letter colour drawn on the theme
};

const ThemeWords kThemes[] = {
    {"purple3", "purple", {232, 228, 216}},
    {"cyan3", "cyan", {232, 228, 216}},
    {"blue", "blue", {232, 228, 216}},
    {"brown", "brown", {232, 228, 216}},
    {"darkblue", "darkblue", {232, 228, 216}},
    {"green", "green", {240, 237, 230}},
    {"lightblue", "lightblue", {232, 228, 216}},
    {"lightpurple", "lightpurple", {232, 228, 216}},
    {"orange", "orange", {232, 228, 216}},
    {"orange2", "orange2", {232, 228, 216}},
    {"red", "red", {232, 228, 216}},
    {"rose", "rose", {232, 228, 216}},
    {"yellow2", "yellow2", {232, 228, 216}},
};

std::string pressed(const std::string& png) {
    return png.substr(0, png.size() - 4) + "_p.png";
}

// Every picture path named by the pages and widgets, across all themes and languages.
std::vector<std::string> gamePictures() {
    std::vector<std::string> p;
    auto withPressed = [&p](const std::string& path) {
        p.push_back(path);
        p.push_back(pressed(path));
    };
    for (const ThemeWords& t : kThemes) {
        withPressed(std::string("c/game2/game_btn_") + t.tile + ".png");
        for (const char* lang : {"cn", "en"})
            p.push_back(std::string("c/score/score_bg_") + t.result + "_" + lang + ".png");
        for (const char* b : {"main", "replay", "lb", "share"})
            withPressed(std::string("c/score/score_") + b + "_" + t.result + ".png");
    }
    for (const char* f :
         {"c/game2/game_grid_bg_118.png", "c/game2/game_grid_bg_120.png", "c/game2/game_btn_back.png",
          "c/game2/game_tip_bg.png", "c/game2/game_panel.png", "c/effect/effect_layer.png",
          "c/effect/flash.png", "c/menu/menu_title_cn2.png", "c/menu/menu_title_en.png",
          "c/splash/splash_icon_1.png", "b/level_page/page_dot_gray.png",
          "b/level_page/page_dot_selected.png", "progress_indicator/progress_indicator.png"})
        p.push_back(f);
    for (const char* f : {"c/timed/timed_btn_del.png", "c/timed/timed_btn_check.png"})
        withPressed(f);
    for (const char* m : {"3l", "4l", "5l", "timed_90", "timed_180"})
        for (const char* lang : {"cn", "en"})
            withPressed(std::string("c/menu/menu_") + m + "_" + lang + ".png");
    for (const char* m : {"test_easy", "test_medium", "test_hard", "btn_bgm_on", "btn_bgm_off",
                          "btn_effect_on", "btn_effect_off", "btn_rate", "btn_share", "btn_lb"})
        withPressed(std::string("c/menu/menu_") + m + ".png");
    return p;
}

const char* const kSounds[] = {
    "c/music/spl_bg.mp3",         "c/music/spl_key_1.wav",     "c/music/spl_right_2.mp3",
    "c/music/spl_error_1.wav",    "c/music/spl_timeout_3.wav", "c/music/spl_show_btn_2.m4a",
    "c/music/spl_show_score.caf", "c/music/spl_tick.wav",
};

const char* const kFonts[] = {"fonts/Copperplate.ttf", "fonts/Nobel-Bold.ttf", "fonts/Piximisa.ttf", "Arial",
                              "fonts/fallback-cjk.ttf"};

// Chinese texts the pages draw themselves, besides the string tables.
const char* const kFixedChineseTexts[] = {
    "用字母拼出一个单词",
    "拼出单词",
    "拼出尽可能多的单词",
    "加载中",
    "Quorble太好玩了，快来一起玩吧! ",
    "终于破纪录了, 12382分! ZIREDIZ ",
};

// ---- Helpers ------------------------------------------------------------------------------

class AssetTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qe::FileUtils::shared().setAssetRoot(QUORBLE_TEST_ASSET_DIR); }
    static std::string full(const std::string& name) { return qe::FileUtils::shared().fullPath(name); }
};

struct Picture {
    SDL_Surface* s = nullptr;
    explicit Picture(const std::string& path) {
        SDL_Surface* raw = qe::readPngFile(path);
        if (raw) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Picture() { SDL_FreeSurface(s); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    int w() const { return s ? s->w : 0; }
    int h() const { return s ? s->h : 0; }
    // RGBA of one pixel.
    std::array<uint8_t, 4> at(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    }
};

double channelLinear(uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(const uint8_t* rgb) {
    return 0.2126 * channelLinear(rgb[0]) + 0.7152 * channelLinear(rgb[1]) + 0.0722 * channelLinear(rgb[2]);
}

double contrast(const uint8_t* a, const uint8_t* b) {
    double la = luminance(a), lb = luminance(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// Decodes UTF-8 into code points; malformed bytes are skipped.
std::vector<uint32_t> codePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            ++i;
            continue;
        }
        uint32_t cp = n == 1 ? c : c & (0x7f >> n);
        for (int k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        out.push_back(cp);
        i += n;
    }
    return out;
}

using StringTable = std::vector<std::pair<std::string, std::string>>;

// Reads a string table the way the game does: every child of the root is an entry, its
// "key" and "value" attributes set the entry's fields.
bool readTable(const std::string& path, StringTable& out) {
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS || !doc.RootElement())
        return false;
    for (auto* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* k = e->Attribute("key");
        const char* v = e->Attribute("value");
        out.emplace_back(k ? k : "", v ? v : "");
    }
    return true;
}

// ---- Pictures -----------------------------------------------------------------------------

TEST_F(AssetTree, EveryPictureTheGameNamesDecodes) {
    for (const std::string& name : gamePictures()) {
        SCOPED_TRACE(name);
        Picture p(full(name));
        ASSERT_NE(p.s, nullptr);
        EXPECT_GT(p.w(), 0);
        EXPECT_GT(p.h(), 0);
    }
}

TEST_F(AssetTree, PictureSizesFitThePageLayouts) {
    auto size = [](const std::string& name) {
        Picture p(full(name));
        return std::pair<int, int>(p.w(), p.h());
    };
    // The grid pictures are as large as their names say, and tiles and the timed page's
    // buttons fill a vacancy exactly.
    EXPECT_EQ(size("c/game2/game_grid_bg_118.png"), std::make_pair(118, 118));
    EXPECT_EQ(size("c/game2/game_grid_bg_120.png"), std::make_pair(120, 120));
    for (const ThemeWords& t : kThemes)
        for (const std::string& tile : {std::string("c/game2/game_btn_") + t.tile + ".png",
                                        pressed(std::string("c/game2/game_btn_") + t.tile + ".png")})
            EXPECT_EQ(size(tile), std::make_pair(118, 118)) << tile;
    for (const char* b : {"c/timed/timed_btn_del.png", "c/timed/timed_btn_check.png"})
        EXPECT_EQ(size(b), std::make_pair(118, 118)) << b;
    // The flash overlay covers the tile it sits on.
    EXPECT_EQ(size("c/effect/effect_layer.png"), std::make_pair(118, 118));

    // Menu at 640 points: 2 gaps, the title at 1.3 times its size, a gap, the settings
    // row, 2 gaps, the mode buttons touching; all within the sheet (1280 points, 1780 in
    // Chinese).
    for (bool cn : {false, true}) {
        SCOPED_TRACE(cn ? "cn" : "en");
        const double hc = cn ? 1780 : 1280, u = 0.016 * hc;
        const auto title = size(cn ? "c/menu/menu_title_cn2.png" : "c/menu/menu_title_en.png");
        double used = 2 * u + 1.3 * title.second + u;
        std::vector<std::string> modes;
        for (const char* m : {"3l", "4l", "5l", "timed_90", "timed_180"})
            modes.push_back(std::string("c/menu/menu_") + m + (cn ? "_cn.png" : "_en.png"));
        if (cn)
            for (const char* m : {"test_easy", "test_medium", "test_hard"})
                modes.push_back(std::string("c/menu/menu_") + m + ".png");
        for (const std::string& m : modes) {
            const auto s = size(m);
            used += s.second;
            EXPECT_LE(s.first, 640) << m;
        }
        used += 2 * u + size("c/menu/menu_btn_bgm_on.png").second;
        EXPECT_LE(used, hc);
        // The title is centred at 1.3 times its size: it must fit across the page.
        EXPECT_LE(1.3 * title.first, 640);
    }
    int row = 0;
    for (const char* b : {"c/menu/menu_btn_bgm_on.png", "c/menu/menu_btn_effect_on.png",
                          "c/menu/menu_btn_rate.png", "c/menu/menu_btn_share.png", "c/menu/menu_btn_lb.png"})
        row += size(b).first;
    EXPECT_LE(row, 640) << "the settings row must fit the page width";

    // A result page's four buttons share one row across the page, in every theme.
    for (const ThemeWords& t : kThemes) {
        int width = 0;
        for (const char* b : {"main", "replay", "lb", "share"})
            width += size(std::string("c/score/score_") + b + "_" + t.result + ".png").first;
        EXPECT_LE(width, 640) << t.result;
    }
    // The pressed and normal pictures of a button have one size, or the button would
    // jump when touched.
    for (const std::string& name : gamePictures()) {
        const std::string p = pressed(name);
        if (name.ends_with("_p.png") || !fs::exists(full(p)))
            continue;
        EXPECT_EQ(size(name), size(p)) << name;
    }
}

TEST_F(AssetTree, TileLettersStayReadableAndPressedTilesLookPressed) {
    for (const ThemeWords& t : kThemes) {
        SCOPED_TRACE(t.tile);
        const std::string name = std::string("c/game2/game_btn_") + t.tile + ".png";
        Picture normal(full(name)), down(full(pressed(name)));
        ASSERT_NE(normal.s, nullptr);
        ASSERT_NE(down.s, nullptr);
        const int cx = normal.w() / 2, cy = normal.h() / 2;
        const auto face = normal.at(cx, cy);
        const auto faceDown = down.at(cx, cy);
        EXPECT_EQ(face[3], 255) << "the tile's face is opaque";
        // The letters are large and bold: 2.5 is the floor for reading them at a glance.
        EXPECT_GE(contrast(face.data(), t.letter), 2.5);
        EXPECT_LT(luminance(faceDown.data()), luminance(face.data()));
        // Pressed, the top edge of the body sits one pixel lower.
        int topNormal = 0, topDown = 0;
        while (topNormal < normal.h() && normal.at(cx, topNormal)[3] < 128)
            ++topNormal;
        while (topDown < down.h() && down.at(cx, topDown)[3] < 128)
            ++topDown;
        EXPECT_EQ(topDown, topNormal + 1);
    }
}

// A tile draws its letter with the tile-letter font at 120 points per 118-pixel tile,
// the label's anchor (0.5, 0.38) on the tile's centre. Drawn by the engine itself, every
// letter a word can hold must land on the tile's face (inside its rounded body, above
// the darker lower edge).
TEST_F(AssetTree, TileLettersStayOnTheTileFace) {
    qe::OffscreenRenderer renderer(qe::Size(300, 300), 1);
    ASSERT_TRUE(renderer.ok());
    renderer.setClearColor(qe::Color4F{1, 1, 1, 1});
    for (const char* letters : {"abcdefghijklm", "nopqrstuvwxyz", "AQJW"}) {
        for (const char* c = letters; *c; ++c) {
            SCOPED_TRACE(std::string(1, *c));
            qe::Label* label = qe::Label::create(std::string(1, *c), "fonts/Copperplate.ttf", 120);
            ASSERT_NE(label, nullptr);
            label->retain();
            label->setAnchorPoint(qe::Vec2(0.5f, 0.38f));
            label->setColor(qe::Color3B(0, 0, 0));
            label->setPosition(150, 150);
            renderer.beginFrame();
            label->visit(renderer, qe::Affine::identity());
            renderer.endFrame();
            label->release();
            int top = 300, bottom = -1, left = 300, right = -1;
            for (int y = 0; y < 300; ++y)
                for (int x = 0; x < 300; ++x)
                    if (renderer.pixel(x, y).r < 128) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            ASSERT_GE(bottom, 0) << "nothing drawn";
            // The tile spans 91..209 around the centre 150; its face lies 3 pixels inside
            // that and ends above the 7-pixel lower edge: 94..199.
            EXPECT_GE(top, 96);
            EXPECT_LE(bottom, 199);
            EXPECT_GE(left, 96);
            EXPECT_LE(right, 204);
        }
    }
    qe::ReleasePool::shared().drain();
}

TEST_F(AssetTree, FlashSheetLoadsEveryFrameTheTileAnimationPlays) {
    // Through the engine's own loader, as the tile does: it skips frames outside the
    // picture, so a frame that is missing here would be missing in the game.
    qe::SpriteFrameCache& cache = qe::SpriteFrameCache::shared();
    cache.clear();
    ASSERT_TRUE(cache.addSpriteSheet("c/effect/flash.plist", "c/effect/flash.png"));
    std::vector<qe::SpriteFrame*> frames;
    for (int i = 1; i <= 7; ++i) {
        const std::string name = "effect_flash_" + std::to_string(i) + ".png";
        SCOPED_TRACE(name);
        qe::SpriteFrame* f = cache.frame(name);
        ASSERT_NE(f, nullptr);
        // A frame covers the tile exactly, as the resting overlay does.
        EXPECT_EQ(f->rect().size.width, 118);
        EXPECT_EQ(f->rect().size.height, 118);
        frames.push_back(f);
    }
    cache.clear();

    // The sweep shows in the middle of the flash: some pixel of frame 4 is far more
    // opaque than anything in the resting overlay, which the last frame returns to.
    Picture sheet(full("c/effect/flash.png")), rest(full("c/effect/effect_layer.png"));
    ASSERT_NE(sheet.s, nullptr);
    ASSERT_NE(rest.s, nullptr);
    auto maxAlpha = [](const Picture& p, const qe::Rect& r) {
        int m = 0;
        for (int y = static_cast<int>(r.origin.y); y < static_cast<int>(r.maxY()); ++y)
            for (int x = static_cast<int>(r.origin.x); x < static_cast<int>(r.maxX()); ++x)
                m = std::max<int>(m, p.at(x, y)[3]);
        return m;
    };
    const int resting = maxAlpha(rest, qe::Rect(0, 0, 118, 118));
    EXPECT_GT(maxAlpha(sheet, frames[3]->rect()), resting + 100);
    EXPECT_EQ(maxAlpha(sheet, frames[6]->rect()), resting);
}

// ---- Fonts ------------------------------------------------------------------------------

class AssetFonts : public AssetTree {
protected:
    static void SetUpTestSuite() {
        AssetTree::SetUpTestSuite();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    }
    static void TearDownTestSuite() { TTF_Quit(); }
};

TEST_F(AssetFonts, EveryFontNameLoadsAndDrawsLettersAndDigits) {
    for (const char* name : kFonts) {
        SCOPED_TRACE(name);
        TTF_Font* f = TTF_OpenFont(full(name).c_str(), 48);
        ASSERT_NE(f, nullptr) << TTF_GetError();
        for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+!"))
            EXPECT_TRUE(TTF_GlyphIsProvided32(f, static_cast<uint32_t>(c))) << c;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, "Quorble 123", SDL_Color{0, 0, 0, 255});
        ASSERT_NE(s, nullptr);
        EXPECT_GT(s->w, 0);
        SDL_FreeSurface(s);
        TTF_CloseFont(f);
    }
}

TEST_F(AssetFonts, EveryChineseTextRendersThroughTheFallback) {
    std::set<uint32_t> needed;
    for (const char* lang : {"cn", "en"}) {
        StringTable t;
        ASSERT_TRUE(readTable(full(std::string("Localization/Localization_") + lang + ".xml"), t));
        for (const auto& e : t)
            for (uint32_t cp : codePoints(e.second))
                needed.insert(cp);
    }
    for (const char* s : kFixedChineseTexts)
        for (uint32_t cp : codePoints(s))
            needed.insert(cp);
    // Meanings come from the dictionary: the whole unified ideograph block and the
    // punctuation it uses must be there too.
    for (uint32_t cp = 0x4E00; cp <= 0x9FA5; ++cp)
        needed.insert(cp);
    for (uint32_t cp : {0xFF0C, 0x3002, 0xFF1B, 0xFF1A, 0xFF08, 0xFF09, 0x3001, 0x300A, 0x300B, 0xFF01,
                        0xFF1F, 0x2026, 0x201C, 0x201D})
        needed.insert(cp);

    TTF_Font* fallback = TTF_OpenFont(full("fonts/fallback-cjk.ttf").c_str(), 32);
    ASSERT_NE(fallback, nullptr) << TTF_GetError();
    for (const char* name : kFonts) {
        SCOPED_TRACE(name);
        TTF_Font* f = TTF_OpenFont(full(name).c_str(), 32);
        ASSERT_NE(f, nullptr);
        int missing = 0;
        for (uint32_t cp : needed) {
            if (cp < 0x20)
                continue;
            if (!TTF_GlyphIsProvided32(f, cp) && !TTF_GlyphIsProvided32(fallback, cp)) {
                if (missing++ < 5)
                    ADD_FAILURE() << "no glyph for U+" << std::hex << cp;
            }
        }
        EXPECT_EQ(missing, 0);
        TTF_CloseFont(f);
    }
    TTF_CloseFont(fallback);
}

// ---- Sounds -----------------------------------------------------------------------------

class AssetSounds : public AssetTree {
protected:
    // The sound as mono 16-bit samples at the mixer's rate, decoded the way the game plays it.
    static std::vector<int16_t> decode(const std::string& name) {
        std::string error;
        std::shared_ptr<const qe::SoundClip> clip = qe::decodeSoundFile(full(name), error);
        if (!clip) {
            ADD_FAILURE() << name << ": " << error;
            return {};
        }
        std::vector<int16_t> mono;
        for (size_t i = 0; i < clip->samples.size(); i += static_cast<size_t>(clip->channels))
            mono.push_back(clip->samples[i]);
        return mono;
    }
    // Mean power of the 10 ms blocks within 40 dB of the loudest, in dBFS.
    static double gatedLoudness(const std::vector<int16_t>& s) {
        const size_t block = 441;
        std::vector<double> p;
        for (size_t i = 0; i + block <= s.size(); i += block) {
            double sum = 0;
            for (size_t k = i; k < i + block; ++k)
                sum += (s[k] / 32768.0) * (s[k] / 32768.0);
            p.push_back(sum / block);
        }
        const double top = *std::max_element(p.begin(), p.end());
        double sum = 0;
        int n = 0;
        for (double v : p) {
            if (v < top * 1e-4)
                continue;
            sum += v;
            ++n;
        }
        return 10 * std::log10(sum / n);
    }
};

TEST_F(AssetSounds, EverySoundNameDecodesAtAnEvenLoudness) {
    std::map<std::string, double> loudness;
    for (const char* name : kSounds) {
        SCOPED_TRACE(name);
        const std::vector<int16_t> s = decode(name);
        ASSERT_GT(s.size(), 441u);
        int16_t peak = 0;
        for (int16_t v : s)
            peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(v)));
        EXPECT_LT(peak, 32767) << "clipped";
        loudness[name] = gatedLoudness(s);
    }
    // Effects sit within a few dB of each other; the music stays well under them.
    for (const auto& [name, db] : loudness) {
        if (name == "c/music/spl_bg.mp3")
            continue;
        EXPECT_NEAR(db, loudness["c/music/spl_key_1.wav"], 3.0) << name;
        EXPECT_GT(db, loudness["c/music/spl_bg.mp3"] + 3) << name;
    }
}

TEST_F(AssetSounds, BackgroundMusicLoopsWithoutAClick) {
    const std::vector<int16_t> s = decode("c/music/spl_bg.mp3");
    ASSERT_GT(s.size(), 44100u * 10);
    // Repeating the loop joins its last sample to its first: that step must be no larger
    // than the steps the music itself makes.
    std::vector<int> steps;
    for (size_t i = 1; i < s.size(); ++i)
        steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    const int typical = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::abs(s.front() - s.back()), typical);
    // And it does not start or end in silence, which would be a gap on every repeat.
    auto rms = [&s](size_t from, size_t n) {
        double sum = 0;
        for (size_t i = from; i < from + n; ++i)
            sum += double(s[i]) * s[i];
        return std::sqrt(sum / n);
    };
    EXPECT_GT(rms(0, 2205), 100);
    EXPECT_GT(rms(s.size() - 2205, 2205), 100);
}

// ---- String tables and the alias table --------------------------------------------------

TEST_F(AssetTree, StringTablesHoldTheSameKeysInBothLanguages) {
    StringTable cn, en;
    ASSERT_TRUE(readTable(full("Localization/Localization_cn.xml"), cn));
    ASSERT_TRUE(readTable(full("Localization/Localization_en.xml"), en));
    ASSERT_FALSE(en.empty());
    auto keys = [](const StringTable& t) {
        std::map<std::string, std::string> m;
        for (const auto& [k, v] : t) {
            EXPECT_FALSE(k.empty()) << "an entry without key";
            EXPECT_FALSE(v.empty()) << k;
            EXPECT_TRUE(m.emplace(k, v).second) << "repeated key " << k << " hides its later text";
        }
        return m;
    };
    const auto mc = keys(cn), me = keys(en);
    for (const auto& [k, v] : me) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(mc.count(k)) << "missing in Chinese";
        // A number is put in place of the first "%d": both languages need the same count.
        auto count = [](const std::string& s) {
            size_t n = 0;
            for (size_t p = s.find("%d"); p != std::string::npos; p = s.find("%d", p + 2))
                ++n;
            return n;
        };
        EXPECT_EQ(count(v), count(mc.at(k)));
    }
    EXPECT_EQ(mc.size(), me.size());
    // The Chinese table is really Chinese.
    int han = 0;
    for (const auto& [k, v] : mc)
        for (uint32_t cp : codePoints(v))
            han += (cp >= 0x4E00 && cp <= 0x9FA5);
    EXPECT_GT(han, static_cast<int>(mc.size()));
}

// An alias names a file of the tree, or a font of the system's font packages by its absolute
// path (the installed game reads those in place instead of holding copies).
TEST_F(AssetTree, AliasesPointToFilesOfTheTreeOrOfTheFontPackages) {
    std::ifstream in(std::string(QUORBLE_TEST_ASSET_DIR) + "/asset-aliases.txt");
    ASSERT_TRUE(in);
    std::set<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string name = line.substr(0, tab), file = line.substr(tab + 1);
        names.insert(name);
        EXPECT_EQ(file.find(".."), std::string::npos) << line;
        if (file.starts_with("/")) {
            EXPECT_TRUE(name.starts_with("fonts/") || name == "Arial") << line;
            EXPECT_TRUE(file.starts_with("/usr/share/fonts/")) << line;
            EXPECT_TRUE(fs::is_regular_file(file)) << line;
        } else {
            EXPECT_TRUE(fs::is_regular_file(std::string(QUORBLE_TEST_ASSET_DIR) + "/" + file)) << line;
        }
    }
    for (const char* f : kFonts)
        EXPECT_TRUE(names.count(f)) << f;
    for (const char* s : kSounds) {
        const std::string n = s;
        if (!n.ends_with(".wav")) {
            EXPECT_TRUE(names.count(n)) << n;
        }
    }
}

// ---- The generator ----------------------------------------------------------------------

// Generating again from the same inputs gives byte-identical files.
TEST_F(AssetTree, GeneratorIsDeterministic) {
    const qe::ScratchDir scratch("artgen");
    const fs::path& out = scratch.path();
    // Font and text-layout libraries keep caches until exit, which a sanitizer build of
    // the tool would report as leaks; the tool's own output is what is checked here.
    const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 '") + QUORBLE_ARTGEN + "' --out '" +
                            out.string() +
                            "' --heading '" QUORBLE_FONT_HEADING "' --rounded '" QUORBLE_FONT_ROUNDED
                            "' --numbers '" QUORBLE_FONT_NUMBERS "' --cjk '" QUORBLE_FONT_CJK
                            "' --ipa '" QUORBLE_FONT_IPA "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto bytes = [](const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    };
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(out)) {
        if (!e.is_regular_file())
            continue;
        ++files;
        const fs::path rel = fs::relative(e.path(), out);
        SCOPED_TRACE(rel.string());
        const fs::path built = fs::path(QUORBLE_TEST_ASSET_DIR) / rel;
        ASSERT_TRUE(fs::exists(built));
        EXPECT_TRUE(bytes(e.path()) == bytes(built)) << "differs from the build's copy";
    }
    EXPECT_GT(files, 0);
}

}  // namespace
