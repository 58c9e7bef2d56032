// Building the makeup activity's scene (background, character, eight layers, the tool bar, the item
// panel with its 78 thumbnails, the settings panel): cold, every image decoded afresh into a
// software-renderer texture, and warm, every image already in the texture cache. Entering the scene
// and leaving it are not timed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/audio/recording_audio.h"
#include "engine/core/scene.h"
#include "engine/gfx/texture.h"
#include "engine/gfx/texture_cache.h"
#include "engine/platform/recording_host.h"
#include "engine/platform/sdl/sdl_offscreen.h"
#include "engine/platform/sdl/sdl_system.h"
#include "engine/platform/sdl/sdl_textures.h"
#include "engine/stage/stage.h"
#include "engine/storage/key_value_store.h"
#include "game/activities/makeup/makeup_screen_playarea.h"

namespace {

struct MakeupWorld {
    eng::SdlSystem sdl;
    std::unique_ptr<eng::SdlOffscreen> surface = eng::SdlOffscreen::create();
    eng::RecordingAudio audio;
    eng::RecordingHost host;
    std::unique_ptr<eng::KeyValueStore> store = eng::KeyValueStore::inMemory();
    std::unique_ptr<eng::SdlTextures> source;
    std::unique_ptr<eng::TextureCache> textures;
    std::unique_ptr<eng::Stage> stage;

    MakeupWorld() {
        eng::Assets::setRoot(QUILLORA_ASSET_DIR);
        source = std::make_unique<eng::SdlTextures>(surface->renderer().sdl());
        textures = std::make_unique<eng::TextureCache>(*source);
        eng::Services services;
        services.audio = &audio;
        services.host = &host;
        services.store = store.get();
        services.textures = textures.get();
        stage = std::make_unique<eng::Stage>(services);
    }
    ~MakeupWorld() {
        stage.reset();
        textures.reset();
        source.reset();
    }
};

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
    MakeupWorld world;
    if (warm) Makeup_screen_playarea::createScene();
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            world.textures->clear();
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
