// Shared set-up of the rendering and UI tests: a throw-away asset root holding pictures
// the test paints itself and links to the system's DejaVu and WenQuanYi fonts (TestAssets),
// and, without a harness, a captured log (RenderFixture).
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/ReleasePool.h"
#include "platform/FileUtils.h"
#include "render/FontCache.h"
#include "render/OffscreenRenderer.h"
#include "render/PngFile.h"
#include "render/TextureCache.h"
#include "testing/LogCapture.h"
#include "testing/ScratchDir.h"
#include "ui/SpriteFrameCache.h"

namespace qe::testing {

// A font file of the system: the fixed install path of the Debian package, else what
// fontconfig answers for `family`. Empty when neither exists.
inline std::string systemFont(const std::vector<std::string>& candidates, const std::string& family) {
    for (const std::string& c : candidates) {
        if (std::filesystem::exists(c))
            return c;
    }
    const std::string command = "fc-match -f '%{file}' '" + family + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    // fontconfig answers with its best substitute; only the family asked for will do.
    if (out.find(family == "DejaVu Sans" ? "DejaVu" : "wqy") == std::string::npos)
        return {};
    return std::filesystem::exists(out) ? out : std::string();
}

inline std::string latinFontFile() {
    return systemFont({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}, "DejaVu Sans");
}
inline std::string cjkFontFile() {
    return systemFont({"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"}, "WenQuanYi Micro Hei");
}

// Pure colours for test pictures: easy to tell apart in a sampled pixel.
inline constexpr Color4B kRed{255, 0, 0, 255};
inline constexpr Color4B kGreen{0, 255, 0, 255};
inline constexpr Color4B kBlue{0, 0, 255, 255};
inline constexpr Color4B kWhite{255, 255, 255, 255};

// One filled rectangle of a test picture, in pixels from the top-left.
struct Patch {
    int x, y, w, h;
    Color4B color;
};

// A throw-away asset root of a test's own: a scratch directory holding the pictures the
// test paints and links to the system's fonts, made the asset root (and the caches
// emptied) for the object's life.
class TestAssets {
public:
    TestAssets() {
        std::filesystem::create_directories(root() / "fonts");
        std::ofstream aliases(root() / "asset-aliases.txt");
        latin_ = latinFontFile();
        cjk_ = cjkFontFile();
        if (!latin_.empty()) {
            std::filesystem::create_symlink(latin_, root() / "fonts" / "latin.ttf");
            aliases << "fonts/Copperplate.ttf\tfonts/latin.ttf\n";
            aliases << "Arial\tfonts/latin.ttf\n";
        }
        if (!cjk_.empty()) {
            std::filesystem::create_symlink(cjk_, root() / "fonts" / "cjk.ttc");
            aliases << "fonts/fallback-cjk.ttf\tfonts/cjk.ttc\n";
        }
        aliases.close();
        previousRoot_ = FileUtils::shared().assetRoot();
        FileUtils::shared().setAssetRoot(root().string());
        clearCaches();
    }
    ~TestAssets() {
        ReleasePool::shared().drain();
        clearCaches();
        FileUtils::shared().setAssetRoot(previousRoot_);
    }
    TestAssets(const TestAssets&) = delete;
    TestAssets& operator=(const TestAssets&) = delete;

    const std::filesystem::path& root() const { return scratch_.path(); }
    bool haveFonts() const { return !latin_.empty() && !cjk_.empty(); }
    const std::string& latinFont() const { return latin_; }
    const std::string& cjkFont() const { return cjk_; }

    // Writes a w x h PNG at asset path `path`: `background` with `patches` painted over it.
    void writePicture(const std::string& path, int w, int h, Color4B background,
                      const std::vector<Patch>& patches = {}) const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        auto mapped = [&](Color4B c) { return SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a); };
        SDL_FillRect(s, nullptr, mapped(background));
        for (const Patch& p : patches) {
            SDL_Rect r{p.x, p.y, p.w, p.h};
            SDL_FillRect(s, &r, mapped(p.color));
        }
        const auto full = root() / path;
        std::filesystem::create_directories(full.parent_path());
        std::FILE* file = std::fopen(full.string().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(writePngFile(s, file, full.string()));
        std::fclose(file);
        SDL_FreeSurface(s);
    }

    void writeFile(const std::string& path, const std::string& text) const { scratch_.write(path, text); }

    // Saves the renderer's output beside the test's assets (QE_KEEP_TEST_OUTPUT keeps them).
    std::string savePng(const OffscreenRenderer& r, const std::string& name) const {
        const std::string path = (root() / name).string();
        EXPECT_TRUE(r.savePng(path));
        return path;
    }

private:
    static void clearCaches() {
        TextureCache::shared().clear();
        FontCache::shared().clear();
        SpriteFrameCache::shared().clear();
    }

    ScratchDir scratch_{"render"};
    std::string latin_, cjk_;
    std::string previousRoot_;
};

// Rendering and UI tests without a harness: the test's assets and a captured log.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        log_ = &logCapture_.sink();
        root_ = assets_.root();
        latin_ = assets_.latinFont();
        cjk_ = assets_.cjkFont();
    }

    bool haveFonts() const { return assets_.haveFonts(); }
    void writePicture(const std::string& path, int w, int h, Color4B background,
                      const std::vector<Patch>& patches = {}) {
        assets_.writePicture(path, w, h, background, patches);
    }
    void writeFile(const std::string& path, const std::string& text) { assets_.writeFile(path, text); }
    std::string savePng(const OffscreenRenderer& r, const std::string& name) {
        return assets_.savePng(r, name);
    }

    LogCapture logCapture_;
    TestAssets assets_;
    std::filesystem::path root_;
    std::string latin_, cjk_;
    MemoryLogSink* log_ = nullptr;
};

// Colour comparison with a tolerance per channel, printing both on failure.
inline ::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 2) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure()
               << "colour (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ","
               << int(actual.a) << ") expected (" << int(expected.r) << "," << int(expected.g) << ","
               << int(expected.b) << "," << int(expected.a) << ") +-" << tolerance;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace qe::testing
