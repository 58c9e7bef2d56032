// Building the dress-up scene, about a hundred images and their nodes: cold, with every image decoded
// afresh from the asset package as on the first visit, and warm, with every image already in the
// texture cache as on every later visit. The hub, a small screen, is built warm beside them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/audio/recording_audio.h"
#include "engine/core/scene.h"
#include "engine/gfx/texture.h"
#include "engine/gfx/texture_cache.h"
#include "engine/platform/recording_host.h"
#include "engine/platform/sdl/sdl_offscreen.h"
#include "engine/platform/sdl/sdl_renderer.h"
#include "engine/platform/sdl/sdl_system.h"
#include "engine/platform/sdl/sdl_textures.h"
#include "engine/stage/stage.h"
#include "engine/storage/key_value_store.h"
#include "game/activities/dressup/dressup_playarea.h"
#include "game/app/game_state.h"
#include "game/screens/level_screen.h"

namespace {

constexpr float kDt = 1.0f / 60;

// The game's images decoded by SDL into textures of the software surface, as the desktop loads them.
struct GameStage {
    eng::SdlSystem sdl;
    std::unique_ptr<eng::SdlOffscreen> offscreen = eng::SdlOffscreen::create();
    eng::RecordingAudio audio;
    eng::RecordingHost host;
    std::unique_ptr<eng::KeyValueStore> store = eng::KeyValueStore::inMemory();
    eng::SdlTextures source{offscreen->renderer().sdl()};
    eng::TextureCache textures{source};
    std::unique_ptr<eng::Stage> stage;

    GameStage() {
        eng::Assets::setRoot(QUILLORA_ASSET_DIR);
        eng::Services services;
        services.audio = &audio;
        services.host = &host;
        services.store = store.get();
        services.textures = &textures;
        stage = std::make_unique<eng::Stage>(services);
        resetGameState();
        stage->runWithScene(eng::Scene::create());
        stage->runFrame(kDt);
    }
    ~GameStage() {
        stage.reset();
        textures.clear();
    }
};

bool haveAssets(benchmark::State& state) {
    if (std::filesystem::is_regular_file(std::filesystem::path(QUILLORA_ASSET_DIR) / "Dress_I Pad Size.png"))
        return true;
    state.SkipWithError("no game assets in " QUILLORA_ASSET_DIR "; build the assets target first");
    return false;
}

// One iteration: the scene built, entered in one frame, and the one before it destroyed.
void buildScenes(benchmark::State& state, const std::function<std::unique_ptr<eng::Scene>()>& scene,
                 bool cold) {
    if (!haveAssets(state)) return;
    GameStage game;
    game.stage->replaceScene(scene());
    game.stage->runFrame(kDt);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            game.textures.clear();
            state.ResumeTiming();
        }
        game.stage->replaceScene(scene());
        game.stage->runFrame(kDt);
    }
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
