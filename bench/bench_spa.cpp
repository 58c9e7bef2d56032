// The spa's dearest moments. Steaming (step 14) is its worst frame: every move of the steamer starts ten
// delayed drop growths and none is stopped, so each frame of continuous steaming carries more of them
// until the first ones end 3.6 s after the first move. Measured here: the update of one frame (input,
// actions, timers; no drawing) after each number of move events, a move every frame for 4 s, and the
// building of the spa's scene, cold (every image decoded afresh) and warm (every image in the cache).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "desktop/spa_visit.h"
#include "engine/audio/recording_audio.h"
#include "engine/core/scene.h"
#include "engine/gfx/texture_cache.h"
#include "engine/platform/headless/headless_textures.h"
#include "engine/platform/recording_host.h"
#include "engine/stage/stage.h"
#include "engine/stage/stage_wiring.h"
#include "engine/storage/key_value_store.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/app/game_state.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr double kFrameBudgetMs = 1000.0 / 60;
constexpr int kSteamingFrames = 240;  // 4 s, a move in every frame
constexpr eng::Vec2 kSteamer{200, 268};
// Frames after which the growth is reported: from the first move to past the end of the first growths.
constexpr int kReported[] = {1, 60, 120, 180, 200, 216, 240};

bool haveAssets(benchmark::State& state) {
    if (std::filesystem::is_regular_file(std::filesystem::path(QUILLORA_ASSET_DIR) / "spa_I Pad Size.png"))
        return true;
    state.SkipWithError("no game assets in " QUILLORA_ASSET_DIR "; build the assets target first");
    return false;
}

// The spa on a headless stage (images read for their sizes only), played up to the steamer in hand.
struct SteamingSpa {
    eng::RecordingAudio audio;
    eng::RecordingHost host;
    std::unique_ptr<eng::KeyValueStore> store = eng::KeyValueStore::inMemory();
    eng::HeadlessTextures source;
    eng::TextureCache textures{source};
    std::unique_ptr<eng::Stage> stage;

    SteamingSpa() {
        eng::Assets::setRoot(QUILLORA_ASSET_DIR);
        stage = std::make_unique<eng::Stage>(eng::servicesFor({audio, host, *store}, textures));
        stage->dispatcher().setEnabled(true);
        resetGameState();
        stage->runWithScene(spa_screen_playarea::createScene());
        stage->runFrame(kDt);
        for (int step = 1; step <= 13; ++step) play(desktop::spaStepScript(step));
        touch(eng::TouchPhase::Down, kSteamer);
    }

    void touch(eng::TouchPhase phase, eng::Vec2 at) {
        stage->touchInCanvas(phase, at);
        stage->runFrame(kDt);
    }
    // The visit's lines: touches one frame each, waits in frames; screenshots are not taken.
    void play(const std::string& script) {
        std::istringstream lines(script);
        for (std::string verb; lines >> verb;) {
            if (verb == "wait") {
                double seconds = 0;
                lines >> seconds;
                for (long f = std::lround(seconds * 60); f > 0; --f) stage->runFrame(kDt);
            } else if (verb == "shot") {
                std::string file;
                lines >> file;
            } else {
                eng::Vec2 at;
                lines >> at.x >> at.y;
                const eng::TouchPhase phase = verb == "down" ? eng::TouchPhase::Down
                                              : verb == "up" ? eng::TouchPhase::Up
                                                             : eng::TouchPhase::Move;
                touch(phase, at);
            }
        }
    }
    ~SteamingSpa() { stage.reset(); }

    spa_screen_playarea* spa() const {
        return dynamic_cast<spa_screen_playarea*>(stage->runningScene()->children().front());
    }
    std::size_t dropActions() const {
        std::size_t n = 0;
        for (int i = 1; i <= 10; ++i) {
            if (eng::Node* drop = stage->runningScene()->findByName("water_drops_" + std::to_string(i)))
                n += drop->numberOfRunningActions();
        }
        return n;
    }
};

// One iteration: four seconds of steaming, each frame timed; the iteration's time is its worst frame.
void BM_SpaSteamingFrames(benchmark::State& state) {
    if (!haveAssets(state)) return;
    std::vector<double> sums(std::size(kReported), 0);
    double worstMs = 0;
    std::size_t peakActions = 0;
    int finishedAt = 0;
    for (auto _ : state) {
        SteamingSpa run;
        if (run.spa()->toolUsing() != 14) {
            state.SkipWithError("the visit's strokes did not bring the steamer into the hand");
            return;
        }
        double worst = 0;
        for (int frame = 1; frame <= kSteamingFrames; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            run.stage->touchInCanvas(eng::TouchPhase::Move,
                                     {kSteamer.x + static_cast<float>(frame % 4), 300});
            run.stage->runFrame(kDt);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worst = std::max(worst, ms);
            for (std::size_t i = 0; i < std::size(kReported); ++i)
                if (frame == kReported[i]) sums[i] += ms;
            peakActions = std::max(peakActions, run.dropActions());
            if (!finishedAt && run.spa()->toolNeedToUse() == 15) finishedAt = frame;
        }
        worstMs = std::max(worstMs, worst);
        state.SetIterationTime(worst / 1000);
    }
    const double n = static_cast<double>(state.iterations());
    for (std::size_t i = 0; i < std::size(kReported); ++i)
        state.counters["ms_at_move_" + std::to_string(kReported[i])] = sums[i] / n;
    state.counters["worst_ms"] = worstMs;
    state.counters["worst_per_budget"] = worstMs / kFrameBudgetMs;
    state.counters["peak_drop_actions"] = static_cast<double>(peakActions);
    state.counters["finished_at_move"] = finishedAt;
}
BENCHMARK(BM_SpaSteamingFrames)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The spa built and entered in one frame, the scene before it destroyed, with its images decoded by
// SDL as the desktop decodes them.
void buildSpa(benchmark::State& state, bool cold) {
    if (!haveAssets(state)) return;
    bench::enterScenes(
        state, [] { return spa_screen_playarea::createScene(); }, cold);
}

void BM_SpaScene_Cold(benchmark::State& state) {
    buildSpa(state, true);
}
void BM_SpaScene_Warm(benchmark::State& state) {
    buildSpa(state, false);
}
BENCHMARK(BM_SpaScene_Cold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpaScene_Warm)->Unit(benchmark::kMicrosecond);

}  // namespace
