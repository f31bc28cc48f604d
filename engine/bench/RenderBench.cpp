// Cost of drawing: sprites, nine-slice pictures and labels through the offscreen software
// renderer at the phone's 640 x 1136, and of laying text out. The label pairs show what
// rendering text once per change saves: a page of still labels against the same page
// whose texts change every frame. The text-length pair shows how layout grows with length.
// The picture pair shows what decoding a page's pictures on workers saves; the resampling one
// what making a picture's upload at the window's scale costs.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "base/RefPtr.h"
#include "base/ReleasePool.h"
#include "core/Director.h"
#include "render/FontCache.h"
#include "render/OffscreenRenderer.h"
#include "render/PictureScaler.h"
#include "render/PngFile.h"
#include "render/TextLayout.h"
#include "render/Texture.h"
#include "scene/Scene.h"
#include "testing/ScratchDir.h"
#include "ui/Label.h"
#include "ui/NineSlice.h"
#include "ui/Sprite.h"

namespace {

qe::Texture* solidTexture(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    return qe::Texture::createWithSurface(s, "bench");
}

struct Page {
    qe::OffscreenRenderer renderer;
    qe::Scene* scene;
    Page() {
        auto& director = qe::Director::shared();
        director.reset();
        director.setRenderer(&renderer);
        scene = qe::Scene::create();
        director.runWithScene(scene);
        director.mainLoop(0);
    }
    ~Page() {
        qe::Director::shared().reset();
        qe::Director::shared().setRenderer(nullptr);
    }
    // Drawn whole: these measure what drawing costs, not what finding the change saves.
    void frame() {
        renderer.invalidate();
        qe::Director::shared().mainLoop(1.0f / 60);
    }
};

// Sprites, turned at odd angles (range 2 = 1) or upright; range(1) pictures taken in
// turn, so one picture draws turned sprites in one batch and two need a call per sprite.
// Upright sprites take the software renderer's rectangle copy.
void BM_DrawSprites(benchmark::State& state) {
    Page page;
    std::vector<qe::RefPtr<qe::Texture>> textures;
    for (int t = 0; t < state.range(1); ++t)
        textures.emplace_back(solidTexture(64, 64, 200, 40 * t, 90));
    for (int i = 0; i < state.range(0); ++i) {
        qe::Sprite* s = qe::Sprite::createWithTexture(textures[i % textures.size()]);
        s->setPosition(20 + (i * 37) % 600, 20 + (i * 53) % 1100);
        if (state.range(2) == 1)
            s->setRotation(static_cast<float>(5 + i * 7 % 350));
        s->setOpacity(200);
        page.scene->addChild(s);
    }
    for (auto _ : state)
        page.frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["drawCalls"] = static_cast<double>(page.renderer.drawCallsLastFrame());
}
BENCHMARK(BM_DrawSprites)
    ->Args({100, 1, 1})
    ->Args({100, 2, 1})
    ->Args({500, 1, 1})
    ->Args({100, 1, 0})
    ->Args({500, 1, 0})
    ->Unit(benchmark::kMicrosecond);

// Letter tiles: stretched nine-slice pictures, nine quads each.
void BM_DrawNineSlices(benchmark::State& state) {
    Page page;
    qe::RefPtr<qe::Texture> texture(solidTexture(118, 118, 255, 84, 60));
    for (int i = 0; i < state.range(0); ++i) {
        qe::NineSlice* n = qe::NineSlice::createWithTexture(texture);
        n->setContentSize({128, 128});
        n->setPosition(70 + (i % 5) * 125, 80 + (i / 5) * 140);
        page.scene->addChild(n);
    }
    for (auto _ : state)
        page.frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawNineSlices)->Arg(26)->Unit(benchmark::kMicrosecond);

// A fading, tinted text-sized picture (a blinking prompt: mostly transparent texels around
// soft letters) copied over the cleared page, one texel a pixel, forty times a frame: with
// range(0) = 0 SDL blends the copies, with 1 the renderer does (the same pixels).
void BM_TintedCopies(benchmark::State& state) {
    Page page;
    const bool own = state.range(0) == 1;
    page.renderer.setOwnTintedCopies(own);
    SDL_Surface* text = SDL_CreateRGBSurfaceWithFormat(0, 164, 51, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < text->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(text->pixels) + y * text->pitch);
        for (int x = 0; x < text->w; ++x) {
            // Strokes three texels wide every eleven, with a texel of soft edge on each side.
            const int at = x % 11;
            const Uint32 alpha = at >= 4 && at <= 6 ? 255 : at == 3 || at == 7 ? 110 : 0;
            row[x] = alpha << 24 | 0xffffff;
        }
    }
    qe::RefPtr<qe::Texture> texture(qe::Texture::createWithSurface(text, "bench text"));
    for (int i = 0; i < 40; ++i) {
        qe::Sprite* s = qe::Sprite::createWithTexture(texture);
        s->setPosition(100 + (i % 4) * 150, 60 + (i / 4) * 100);
        s->setColor({104, 100, 94});
        s->setOpacity(static_cast<std::uint8_t>(60 + i * 4));
        page.scene->addChild(s);
    }
    for (auto _ : state)
        page.frame();
    state.SetLabel(own ? "blended by the renderer" : "blended by SDL");
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_TintedCopies)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Fifty score-sized labels; with range(0) = 1 every text changes every frame.
void BM_LabelsFrame(benchmark::State& state) {
    if (!qe::FontCache::shared().get("fonts/Copperplate.ttf", 48)) {
        state.SkipWithError("the build's fonts are missing; build the content first");
        return;
    }
    Page page;
    std::vector<qe::Label*> labels;
    for (int i = 0; i < 50; ++i) {
        qe::Label* l = qe::Label::create(std::to_string(i), "fonts/Copperplate.ttf", 48);
        l->setPosition(60 + (i % 5) * 120, 60 + (i / 5) * 100);
        page.scene->addChild(l);
        labels.push_back(l);
    }
    const bool changing = state.range(0) == 1;
    int n = 0;
    for (auto _ : state) {
        if (changing) {
            ++n;
            for (qe::Label* l : labels)
                l->setString(std::to_string(n));
        }
        page.frame();
    }
    state.SetLabel(changing ? "texts change every frame" : "still texts");
}
BENCHMARK(BM_LabelsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The Latin and CJK faces of the layout benchmarks at 32 pixels; false, the benchmark
// skipped, when the build's fonts are missing.
bool textFaces(benchmark::State& state, const qe::Font*& latin, const qe::Font*& cjk) {
    latin = qe::FontCache::shared().get("fonts/Copperplate.ttf", 32);
    cjk = qe::FontCache::shared().fallback(32);
    if (!latin || !cjk)
        state.SkipWithError("the build's fonts are missing; build the content first");
    return latin && cjk;
}

// Laying out a long meaning in a box range(1) pixels wide: Latin and CJK faces, wrapped.
void BM_TextLayoutWrapped(benchmark::State& state) {
    const qe::Font* latin = nullptr;
    const qe::Font* cjk = nullptr;
    if (!textFaces(state, latin, cjk))
        return;
    const std::string text =
        "n. 苹果；苹果树；苹果公司 adj. 苹果的，像苹果的；an apple a day keeps the doctor away；"
        "用字母拼出一个单词，答对得一分，时间到了游戏结束。";
    for (auto _ : state) {
        qe::TextLayout layout = qe::TextLayout::make(text, latin, cjk, static_cast<int>(state.range(1)));
        benchmark::DoNotOptimize(layout.lines().size());
        if (state.range(0) == 1) {
            SDL_Surface* pixels = layout.rasterize(qe::TextHAlign::Center);
            SDL_FreeSurface(pixels);
        }
    }
    state.SetLabel(state.range(0) == 1 ? "layout and rasterise" : "layout only");
}
BENCHMARK(BM_TextLayoutWrapped)
    ->Args({0, 420})
    ->Args({1, 420})
    ->Args({0, 1600})
    ->Unit(benchmark::kMicrosecond);

// A label fitting a long meaning to its box (the test page's meaning: set smaller until
// it fits), the two meanings taking turns so that each iteration fits anew. range(0) = 1
// closes every face first, as the first page of a run meets them; counter "faces_kept" is
// the faces the fit left open.
void BM_FitToBoxLongMeaning(benchmark::State& state) {
    const qe::Font* latin = nullptr;
    const qe::Font* cjk = nullptr;
    if (!textFaces(state, latin, cjk))
        return;
    const std::string meanings[2] = {
        "v. 认为某事物（与另一事物）相等或相仿；相当于；等于；把一事物和另一事物等同看待；换算；使平衡；"
        "n. 相等的人或物",
        "n. 苹果；苹果树；苹果公司 adj. 苹果的，像苹果的；an apple a day keeps the doctor away；"
        "用字母拼出一个单词，答对得一分，时间到了游戏结束。"};
    qe::RefPtr<qe::Label> label(qe::Label::create(meanings[1], "Arial", 40, {560, 160}));
    const bool cold = state.range(0) == 1;
    int turn = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            qe::FontCache::shared().clear();
            state.ResumeTiming();
        }
        label->setString(meanings[turn]);
        turn ^= 1;
        benchmark::DoNotOptimize(label->fittedFontSize());
    }
    state.counters["fitted_size"] = label->fittedFontSize();
    state.counters["faces_kept"] = static_cast<double>(qe::FontCache::shared().keptCount());
    state.SetLabel(cold ? "faces closed first" : "faces open");
}
BENCHMARK(BM_FitToBoxLongMeaning)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Laying out a long mixed text and the same text eight times over, wrapped at range(0)
// pixels (a box as wide as a page, or one wider than the text, so that it is one long line).
// Counter "ratio" is the longer layout's time over the shorter's: 8 where the cost grows
// linearly with the length of the text, 64 where it grows with its square.
void BM_TextLayoutLength(benchmark::State& state) {
    const qe::Font* latin = nullptr;
    const qe::Font* cjk = nullptr;
    if (!textFaces(state, latin, cjk))
        return;
    const std::string once =
        "n. 苹果；苹果树 adj. 苹果的；an apple a day keeps the doctor away；答对得一分，时间到了游戏结束。";
    std::string eightTimes;
    for (int i = 0; i < 8; ++i)
        eightTimes += once;
    const int wrap = static_cast<int>(state.range(0));
    using Clock = std::chrono::steady_clock;
    Clock::duration shorter{}, longer{};
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(qe::TextLayout::make(once, latin, cjk, wrap).lines().size());
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(qe::TextLayout::make(eightTimes, latin, cjk, wrap).lines().size());
        longer += Clock::now() - middle;
        shorter += middle - start;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["us_1x"] = std::chrono::duration<double, std::micro>(shorter).count() / n;
    state.counters["us_8x"] = std::chrono::duration<double, std::micro>(longer).count() / n;
    state.counters["ratio"] = std::chrono::duration<double>(longer) / std::chrono::duration<double>(shorter);
    state.SetLabel(wrap >= 100000 ? "one long line" : "wrapped lines");
}
BENCHMARK(BM_TextLayoutLength)->Arg(420)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Twelve card pictures in a folder of their own, removed at exit.
struct CardFiles {
    qe::ScratchDir dir{"bench-pictures"};
    std::vector<std::string> paths;

    CardFiles() {
        for (int i = 0; i < 12; ++i) {
            // A gradient and a few flat shapes: PNG compresses it about as well as the art.
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 640, 154, 32, SDL_PIXELFORMAT_ARGB8888);
            for (int y = 0; y < s->h; ++y) {
                SDL_Rect row{0, y, s->w, 1};
                SDL_FillRect(s, &row, SDL_MapRGBA(s->format, 230 - y / 2, 80 + i * 10, 60 + y / 3, 255));
            }
            for (int k = 0; k < 5; ++k) {
                SDL_Rect box{40 + k * 110, 30 + (k % 2) * 20, 80, 60};
                SDL_FillRect(s, &box, SDL_MapRGBA(s->format, 250, 250, 245, 255));
            }
            paths.push_back((dir / ("card" + std::to_string(i) + ".png")).string());
            std::FILE* f = std::fopen(paths.back().c_str(), "wb");
            qe::writePngFile(s, f, paths.back());
            if (f)
                std::fclose(f);
            SDL_FreeSurface(s);
        }
    }
};

// The pictures a page asks for when it is built: twelve 640 x 154 cards (the menu's mode
// buttons are of that size), then every one's pixels taken, as the first frame does.
// range(0) 0 decodes them one after another on this thread, as the engine did; 1 asks the
// texture for each (size from the header, pixels decoded on PictureDecoder's workers) and
// then takes the pixels of each.
void BM_PicturesForAPage(benchmark::State& state) {
    static const CardFiles cards;
    const std::vector<std::string>& files = cards.paths;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            for (const std::string& path : files)
                SDL_FreeSurface(qe::readPngFile(path));
        } else {
            std::vector<qe::RefPtr<qe::Texture>> textures;
            for (const std::string& path : files)
                textures.emplace_back(qe::Texture::createWithFile(path));
            for (auto& texture : textures)
                benchmark::DoNotOptimize(texture->surface());
        }
    }
    qe::ReleasePool::shared().drain();
}
BENCHMARK(BM_PicturesForAPage)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Resampling a full-page picture (640 x 1136, a gradient with soft-edged shapes) once to the
// default window's scale (542 x 962), as a picture's upload is made there.
void BM_ResamplePageToWindowScale(benchmark::State& state) {
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 640, 1136, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < page->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(page->pixels) + y * page->pitch);
        for (int x = 0; x < page->w; ++x)
            row[x] = SDL_MapRGBA(page->format, static_cast<Uint8>(x / 3), static_cast<Uint8>(y / 5), 200,
                                 static_cast<Uint8>((x * 7 + y * 3) % 256));
    }
    for (auto _ : state) {
        qe::PngPixels scaled = qe::scalePicture(page->pixels, page->w, page->h, page->pitch, 542, 962);
        benchmark::DoNotOptimize(scaled.pixels);
    }
    SDL_FreeSurface(page);
}
BENCHMARK(BM_ResamplePageToWindowScale)->Unit(benchmark::kMillisecond);

}  // namespace
