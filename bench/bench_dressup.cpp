// Building the dress-up scene, about a hundred images and their nodes: cold, with every image decoded
// afresh from the asset package as on the first visit, and warm, with every image already in the
// texture cache as on every later visit. The hub, a small screen, is built warm beside them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "bench_support.h"
#include "game/activities/dressup/dressup_playarea.h"
#include "game/screens/level_screen.h"

namespace {

bool haveAssets(benchmark::State& state) {
    if (std::filesystem::is_regular_file(std::filesystem::path(QUILLORA_ASSET_DIR) / "Dress_I Pad Size.png"))
        return true;
    state.SkipWithError("no game assets in " QUILLORA_ASSET_DIR "; build the assets target first");
    return false;
}

void buildScenes(benchmark::State& state, const std::function<std::unique_ptr<eng::Scene>()>& scene,
                 bool cold) {
    if (!haveAssets(state)) return;
    bench::enterScenes(state, scene, cold);
}

void BM_DressupScene_Cold(benchmark::State& state) {
    buildScenes(
        state, [] { return Dressup_playarea::createScene(); }, true);
}
void BM_DressupScene_Warm(benchmark::State& state) {
    buildScenes(
        state, [] { return Dressup_playarea::createScene(); }, false);
}
void BM_HubScene_Warm(benchmark::State& state) {
    buildScenes(
        state, [] { return level_screen::createScene(); }, false);
}
BENCHMARK(BM_DressupScene_Cold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DressupScene_Warm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HubScene_Warm)->Unit(benchmark::kMicrosecond);

}  // namespace
