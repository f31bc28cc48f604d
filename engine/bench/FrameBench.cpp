// One frame (actions, timers and drawing into the offscreen renderer at 640 x 1136) of a
// busy page and of a quiet one. Goals on one core: busy under 5 ms, quiet under 1.5 ms.
// The last argument 1 draws every frame whole; 0 redraws only what changed, as the window
// and the offscreen renderer do (counter "redrawn": the share of the output redrawn).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <string>

#include "actions/FadeTo.h"
#include "actions/MoveBy.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "core/Director.h"
#include "render/OffscreenRenderer.h"
#include "render/Texture.h"
#include "scene/ColorLayer.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "testing/EngineHarness.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace {

constexpr const char* kFont = "fonts/fallback-cjk.ttf";

qe::Texture* makePicture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 48, 48, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 230, 120, 60, 255));
    return qe::Texture::createWithSurface(s, "bench/tile.png");
}

// 4 nested layers; 200 sprites under actions spread over them; 50 labels.
qe::Scene* busyScene() {
    qe::Scene* scene = qe::Scene::create();
    qe::Node* parent = scene;
    qe::Node* layers[4];
    for (int i = 0; i < 4; ++i) {
        qe::Layer* layer = qe::Layer::create();
        parent->addChild(layer);
        layers[i] = layer;
        parent = layer;
    }
    qe::Texture* picture = makePicture();
    for (int i = 0; i < 200; ++i) {
        qe::Sprite* sprite = qe::Sprite::createWithTexture(picture);
        sprite->setPosition(20.0f + static_cast<float>(i % 20) * 30,
                            100.0f + static_cast<float>(i / 20) * 90);
        sprite->runAction(qe::RepeatForever::create(qe::Sequence::create(
            qe::MoveBy::create(0.5f, qe::Vec2(20, 10)), qe::MoveBy::create(0.5f, qe::Vec2(-20, -10)))));
        // Besides moving, the actions a game page runs: pulses, fades and, on a few, a spin.
        // (Turned pictures are the software rasterizer's slow case; BM_TurningSprites has
        // 200 of them.)
        if (i % 4 == 0) {
            sprite->runAction(qe::RepeatForever::create(
                qe::Sequence::create(qe::ScaleTo::create(0.4f, 1.2f), qe::ScaleTo::create(0.4f, 1.0f))));
        } else if (i % 4 == 1) {
            sprite->runAction(qe::RepeatForever::create(
                qe::Sequence::create(qe::FadeTo::create(0.6f, 80), qe::FadeTo::create(0.6f, 255))));
        } else if (i % 20 == 2) {
            sprite->runAction(qe::RepeatForever::create(qe::RotateBy::create(1.0f, 90)));
        }
        layers[i % 4]->addChild(sprite);
    }
    for (int i = 0; i < 50; ++i) {
        qe::Label* label = qe::Label::create("Label " + std::to_string(i) + " 单词", kFont, 22);
        label->setPosition(80.0f + static_cast<float>(i % 5) * 120, 60.0f + static_cast<float>(i / 5) * 100);
        layers[3]->addChild(label);
    }
    return scene;
}

// 200 sprites spinning under actions, nothing else.
qe::Scene* turningScene() {
    qe::Scene* scene = qe::Scene::create();
    qe::Texture* picture = makePicture();
    for (int i = 0; i < 200; ++i) {
        qe::Sprite* sprite = qe::Sprite::createWithTexture(picture);
        sprite->setPosition(20.0f + static_cast<float>(i % 20) * 30,
                            100.0f + static_cast<float>(i / 20) * 90);
        sprite->runAction(qe::RepeatForever::create(qe::RotateBy::create(1.0f, 90)));
        scene->addChild(sprite);
    }
    return scene;
}

// 30 nodes, nothing moving: a page waiting for the player. Its coloured layer covers the
// whole view or only a title band: a full-view fill is most of a software frame's cost.
qe::Scene* quietScene(bool fullViewLayer) {
    qe::Scene* scene = qe::Scene::create();
    qe::Layer* page = qe::Layer::create();
    scene->addChild(page);
    page->addChild(fullViewLayer ? qe::ColorLayer::create(qe::Color4B(232, 228, 216, 255))
                                 : qe::ColorLayer::create(qe::Color4B(209, 206, 195, 255), 640, 120));
    qe::Texture* picture = makePicture();
    for (int i = 0; i < 14; ++i) {
        qe::Sprite* sprite = qe::Sprite::createWithTexture(picture);
        sprite->setPosition(60.0f + static_cast<float>(i % 7) * 85, 300.0f + static_cast<float>(i / 7) * 300);
        page->addChild(sprite);
    }
    for (int i = 0; i < 13; ++i) {
        qe::Label* label = qe::Label::create("Word " + std::to_string(i), kFont, 28);
        label->setPosition(320, 80.0f + static_cast<float>(i) * 80);
        page->addChild(label);
    }
    return scene;
}

void runFrames(benchmark::State& state, const std::function<qe::Scene*()>& build, bool whole) {
    qe::EngineHarness harness;
    harness.runScene(build());
    harness.advance(0.5);  // textures uploaded, text rendered: the steady state
    const SDL_Surface* out = harness.renderer().surface();
    const double outputPixels = static_cast<double>(out->w) * out->h;
    double redrawn = 0;
    for (auto _ : state) {
        if (whole)
            harness.renderer().invalidate();
        harness.step();
        redrawn += static_cast<double>(harness.renderer().pixelsRedrawnLastFrame());
    }
    state.counters["redrawn"] =
        redrawn / outputPixels /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["triangles"] = static_cast<double>(harness.renderer().trianglesLastFrame());
    state.counters["drawCalls"] = static_cast<double>(harness.renderer().drawCallsLastFrame());
    int nodes = 0;
    std::function<void(qe::Node*)> count = [&](qe::Node* n) {
        ++nodes;
        for (qe::Node* c : n->children())
            count(c);
    };
    count(qe::Director::shared().runningScene());
    state.counters["nodes"] = nodes;
}

// The floor: an empty page, so the clear and the frame's fixed work alone.
qe::Scene* emptyScene() {
    return qe::Scene::create();
}

bool wholeFrames(const benchmark::State& state, int argument) {
    return state.range(argument) != 0;
}

void BM_EmptyFrame(benchmark::State& state) {
    runFrames(state, emptyScene, wholeFrames(state, 0));
}
void BM_BusyFrame(benchmark::State& state) {
    runFrames(state, busyScene, wholeFrames(state, 0));
}
void BM_TurningSprites(benchmark::State& state) {
    runFrames(state, turningScene, wholeFrames(state, 0));
}
void BM_QuietFrame(benchmark::State& state) {
    const bool fullViewLayer = state.range(0) != 0;
    runFrames(
        state, [fullViewLayer] { return quietScene(fullViewLayer); }, wholeFrames(state, 1));
    state.SetLabel(fullViewLayer ? "full-view colour layer" : "title-band colour layer");
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurningSprites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuietFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);
