// Every screen of the game as the built-in visit shows it (loading, main menu and its popups and panel,
// the hub locked and unlocked, the spa and its settings panel, makeup and dress-up with their
// categories open, the transitions between them), on the software surface and on OpenGL:
// - Draw/<stop>/<target>: the engine's frame beside the plain-SDL floor drawing the same quads
//   (counters engine_ms, floor_ms, ratio; engine_whole_ms and whole_ratio for the frame drawn whole),
//   each after a frame of the screen's own animations; at a stop where a transition runs, its frame
//   beside its two scenes drawn directly (transition_ms, two_screens_ms, ratio);
// - Update/<stop>: one frame's update;
// - Create/<screen>/cold|warm: building each screen with its images decoded afresh, or already cached.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "desktop/demo_visit.h"
#include "desktop/screens.h"
#include "engine/core/scene.h"
#include "engine/stage/transitions.h"
#include "game/app/game_state.h"

namespace {

using bench::GameAt;

std::string stopName(std::size_t stop) {
    std::string name = desktop::gameVisit()[stop].screen;
    for (char& c : name)
        if (c == ' ' || c == ',' || c == '\'') c = '_';
    return name;
}

// A screen beside the floor; a transition beside its two scenes drawn directly.
void drawStop(benchmark::State& state, std::size_t stop, bool gl) {
    if (!bench::haveAssets(state)) return;
    GameAt game(gl, stop);
    if (!bench::usable(game.target(), state)) return;
    if (!game.ok) {
        state.SkipWithError("the visit did not reach this stop");
        return;
    }
    if (dynamic_cast<eng::TransitionScene*>(game.world->stage().runningScene()))
        bench::transitionBesideTwoScreens(state, game.target(), *game.world);
    else
        bench::drawBesideFloor(state, game.target(), *game.world);
}

void updateStop(benchmark::State& state, std::size_t stop) {
    if (!bench::haveAssets(state)) return;
    GameAt game(false, stop);
    if (!game.ok) {
        state.SkipWithError("the visit did not reach this stop");
        return;
    }
    for (auto _ : state) game.world->stage().runFrame(bench::kDt);
}

// One iteration: the screen built and entered in one frame, the one before destroyed.
void createScreen(benchmark::State& state, const std::string& screen, bool cold) {
    if (!bench::haveAssets(state)) return;
    eng::SdlSystem sdl;
    bench::Target target(false);
    bench::World world(*target.renderer, QUILLORA_ASSET_DIR);
    resetGameState();
    world.stage().runWithScene(desktop::createFirstScreen(screen));
    world.stage().runFrame(bench::kDt);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            world.textures().clear();
            state.ResumeTiming();
        }
        world.stage().replaceScene(desktop::createFirstScreen(screen));
        world.stage().runFrame(bench::kDt);
    }
}

// The number of frames a screen's benchmarks run: the screen must not move on meanwhile.
constexpr int kFrames = 30;

const bool registered = [] {
    const auto stops = desktop::gameVisit();
    for (std::size_t i = 0; i < stops.size(); ++i) {
        for (const bool gl : {false, true}) {
            const std::string target = gl ? "OpenGL" : "Software";
            bench::withIterations(
                benchmark::RegisterBenchmark(("Draw/" + stopName(i) + "/" + target).c_str(),
                                             [i, gl](benchmark::State& s) { drawStop(s, i, gl); }),
                kFrames)
                ->Unit(benchmark::kMillisecond);
        }
        bench::withIterations(benchmark::RegisterBenchmark(("Update/" + stopName(i)).c_str(),
                                                           [i](benchmark::State& s) { updateStop(s, i); }),
                              kFrames)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const char* screen : {"loading", "menu", "hub", "spa", "makeup", "dressup", "description"})
        for (const bool cold : {true, false})
            bench::withIterations(benchmark::RegisterBenchmark(
                                      (std::string("Create/") + screen + (cold ? "/cold" : "/warm")).c_str(),
                                      [screen, cold](benchmark::State& s) { createScreen(s, screen, cold); }),
                                  cold ? 5 : 20)
                ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
