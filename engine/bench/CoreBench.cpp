// Cost of the engine core's per-frame work without drawing: actions, timers, transforms
// and touch dispatch, at sizes a busy page reaches (a few hundred nodes).
#include <benchmark/benchmark.h>

#include "actions/MoveBy.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/Sequence.h"
#include "base/ReleasePool.h"
#include "core/Director.h"
#include "input/Touch.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace {

// Gives each benchmark the same start: the shared director is reset, a new scene set to run, and
// one frame of zero time passed before anything is added or timed. The director outlives the
// benchmarks, so each resets it again at its end.
qe::Scene* freshPage() {
    auto& director = qe::Director::shared();
    director.reset();
    qe::Scene* page = qe::Scene::create();
    director.runWithScene(page);
    director.mainLoop(0);
    return page;
}

void BM_FrameWithActions(benchmark::State& state) {
    qe::Scene* page = freshPage();
    for (int i = 0; i < state.range(0); ++i) {
        qe::Node* node = qe::Node::create();
        page->addChild(node);
        // The two moves cancel out: x gains 10 in the first half second and loses 10 in the next,
        // so nodes stay near their start however long the run.
        node->runAction(qe::RepeatForever::create(
            qe::Sequence::create(qe::MoveBy::create(0.5f, {10, 0}), qe::MoveBy::create(0.5f, {-10, 0}))));
        node->runAction(qe::RepeatForever::create(qe::RotateBy::create(1, 90)));
    }
    for (auto _ : state)
        qe::Director::shared().mainLoop(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
    qe::Director::shared().reset();
}
BENCHMARK(BM_FrameWithActions)->Arg(100)->Arg(500);

void BM_FrameWithTimers(benchmark::State& state) {
    qe::Scene* page = freshPage();
    int calls = 0;
    for (int i = 0; i < state.range(0); ++i) {
        qe::Node* node = qe::Node::create();
        page->addChild(node);
        // At 0.02 s the interval is longer than a frame of about 0.0167 s, so a timer is not due
        // on every frame; the items below count timers per frame, not calls.
        node->schedule(
            "tick", [&calls](float) { ++calls; }, 0.02f);
    }
    for (auto _ : state)
        qe::Director::shared().mainLoop(1.0f / 60);
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The callbacks refer to the local `calls`, so the page must not outlive this function.
    qe::Director::shared().reset();
}
BENCHMARK(BM_FrameWithTimers)->Arg(100)->Arg(500);

// A node ten levels down, its ancestors moving every frame.
void BM_WorldTransformOfMovingChain(benchmark::State& state) {
    qe::Scene* page = freshPage();
    qe::Node* parent = page;
    std::vector<qe::Node*> chain;
    for (int i = 0; i < 10; ++i) {
        qe::Node* node = qe::Node::create();
        node->setContentSize({10, 10});
        node->setAnchorPoint({0.5f, 0.5f});
        parent->addChild(node);
        chain.push_back(node);
        // After the last pass `parent` is the tenth node, the deepest; the conversion below starts
        // there and spans the whole chain.
        parent = node;
    }
    float x = 0;
    for (auto _ : state) {
        x += 0.5f;
        for (qe::Node* node : chain)
            node->setPosition(x, 1);
        benchmark::DoNotOptimize(parent->convertToWorldSpace({1, 1}));
    }
    qe::Director::shared().reset();
}
BENCHMARK(BM_WorldTransformOfMovingChain);

// The same chain standing still: hit tests between changes reuse the cached transforms.
void BM_WorldTransformOfStillChain(benchmark::State& state) {
    qe::Scene* page = freshPage();
    qe::Node* parent = page;
    for (int i = 0; i < 10; ++i) {
        qe::Node* node = qe::Node::create();
        node->setPosition(1, 1);
        parent->addChild(node);
        parent = node;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(parent->convertToNodeSpace({1, 1}));
    qe::Director::shared().reset();
}
BENCHMARK(BM_WorldTransformOfStillChain);

// Declines each touch by returning false, so no layer claims it and the dispatcher can go on to
// the others.
class Passer : public qe::Layer {
public:
    static Passer* create() { return qe::make<Passer>(); }
    bool touchBegan(qe::Touch&, const qe::TouchEvent&) override { return false; }
};

void BM_TouchThroughManyLayers(benchmark::State& state) {
    qe::Scene* page = freshPage();
    for (int i = 0; i < state.range(0); ++i) {
        Passer* layer = Passer::create();
        layer->setTouchMode(qe::TouchMode::Targeted);
        // Priorities cycle through 0 to 6, so layers both differ and tie: with 20 layers, 0 to 5
        // get three each and 6 gets two.
        layer->setTouchPriority(i % 7);
        layer->setTouchEnabled(true);
        page->addChild(layer);
    }
    auto& dispatcher = qe::Director::shared().touchDispatcher();
    qe::RefPtr<qe::Touch> touch(new qe::Touch(1, {1, 1}, {1, 1}));
    // Drops the reference that came with `new`, leaving the RefPtr as sole owner.
    touch->release();
    for (auto _ : state)
        dispatcher.dispatch(qe::TouchPhase::Began, *touch);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    qe::Director::shared().reset();
}
BENCHMARK(BM_TouchThroughManyLayers)->Arg(20)->Arg(100);

}  // namespace
