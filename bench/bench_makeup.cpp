// Building the makeup activity's scene (background, character, eight layers, the tool bar, the item
// panel with its 78 thumbnails, the settings panel): cold, every image decoded afresh into a
// software-renderer texture, and warm, every image already in the texture cache. Entering the scene
// and leaving it are not timed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench_support.h"
#include "game/activities/makeup/makeup_screen_playarea.h"

namespace {

bool haveAssets(benchmark::State& state) {
    if (std::filesystem::is_regular_file(std::filesystem::path(QUILLORA_ASSET_DIR) /
                                         "makeup_I-Pad-Size.png")) {
        return true;
    }
    state.SkipWithError("no game assets in " QUILLORA_ASSET_DIR "; build the assets target first");
    return false;
}

void buildScenes(benchmark::State& state, bool warm) {
    if (!haveAssets(state)) return;
    bench::SoftwareWorld game;
    if (warm) Makeup_screen_playarea::createScene();
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            game.world.textures().clear();
            state.ResumeTiming();
        }
        auto scene = Makeup_screen_playarea::createScene();
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["frame_budget_ms"] = 1000.0 / 60;
}

void BM_MakeupSceneCold(benchmark::State& state) {
    buildScenes(state, false);
}
BENCHMARK(BM_MakeupSceneCold)->Unit(benchmark::kMillisecond);

void BM_MakeupSceneWarm(benchmark::State& state) {
    buildScenes(state, true);
}
BENCHMARK(BM_MakeupSceneWarm)->Unit(benchmark::kMillisecond);

}  // namespace
