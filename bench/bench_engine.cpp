// Engine update costs: one frame of a busy scene, a scene's whole life (built, entered, replaced), and
// the store read that the hub makes every frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/actions/actions.h"
#include "engine/core/scene.h"
#include "engine/stage/stage.h"
#include "engine/storage/key_value_store.h"

namespace {

constexpr int kNodes = 500;
constexpr int kTimers = 100;
constexpr float kFrame = 1.0f / 60;

// 500 nodes, each with one running action (moves, pulses, turns, sequences), and 100 timers: half
// of them every frame, half one-shots still pending.
std::unique_ptr<eng::Scene> busyScene(int& ticks) {
    auto scene = eng::Scene::create();
    eng::Layer* layer = scene->addChild(eng::Layer::create());
    for (int i = 0; i < kNodes; ++i) {
        eng::Node* node = layer->addChild(eng::Node::create(), i % 7);
        node->setPosition(static_cast<float>(i % 768), static_cast<float>(i * 2 % 1024));
        node->setContentSize({40, 40});
        switch (i % 4) {
            case 0:
                node->runAction(eng::RepeatForever::create(
                    eng::sequence(eng::MoveBy::create(1.0f, {30, 0}), eng::MoveBy::create(1.0f, {-30, 0}))));
                break;
            case 1:
                node->runAction(eng::RepeatForever::create(
                    eng::sequence(eng::ScaleTo::create(0.8f, 0.9f), eng::ScaleTo::create(0.8f, 0.8f))));
                break;
            case 2:
                node->runAction(eng::RepeatForever::create(
                    eng::sequence(eng::RotateTo::create(1.0f, 5), eng::RotateTo::create(1.0f, -5))));
                break;
            default:
                node->runAction(eng::EaseBackOut::create(eng::MoveTo::create(1000.0f, {384, 512})));
                break;
        }
    }
    for (int i = 0; i < kTimers; ++i) {
        const std::string key = "timer" + std::to_string(i);
        if (i % 2)
            layer->schedule(key, [&ticks](float) { ++ticks; });
        else
            layer->scheduleOnce(key, 1000.0f, [&ticks](float) { ++ticks; });
    }
    return scene;
}

void BM_FrameUpdate(benchmark::State& state) {
    eng::Stage stage({});
    int ticks = 0;
    stage.runWithScene(busyScene(ticks));
    stage.runFrame(kFrame);
    for (auto _ : state) stage.runFrame(kFrame);
    benchmark::DoNotOptimize(ticks);
    state.SetLabel("500 nodes, 500 actions, 100 timers");
}
BENCHMARK(BM_FrameUpdate);

void BM_SceneLife(benchmark::State& state) {
    eng::Stage stage({});
    int ticks = 0;
    stage.runWithScene(eng::Scene::create());
    for (auto _ : state) {
        stage.replaceScene(busyScene(ticks));
        stage.runFrame(kFrame);  // the previous busy scene is destroyed here
    }
    benchmark::DoNotOptimize(ticks);
    state.SetLabel("build 500 nodes with actions and timers, enter, destroy");
}
BENCHMARK(BM_SceneLife);

// The hub's per-frame check: one entry of a store holding the game's four, by a C string key.
void BM_StoreRead(benchmark::State& state) {
    auto store = eng::KeyValueStore::inMemory();
    for (const char* key : {"temp", "temp2", "set_language", "chack_lock_level"}) store->setInteger(key, 1);
    const char* key = "chack_lock_level";
    benchmark::DoNotOptimize(key);
    for (auto _ : state) benchmark::DoNotOptimize(store->getInteger(key));
    state.SetLabel("getInteger of a 16-letter key");
}
BENCHMARK(BM_StoreRead);

}  // namespace
