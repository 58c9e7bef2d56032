// The main menu's frame update after its language popup was opened and closed N times (each closed
// popup stays a child of the menu, out of sight): N = 0 beside N = 2,000. Counters: the actions running
// in the scene and its nodes.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_support.h"
#include "engine/core/scene.h"
#include "game/app/game_state.h"
#include "game/screens/hello_world.h"
#include "game/screens/language_selection.h"

namespace {

void count(const eng::Node& node, std::size_t& nodes, std::size_t& actions) {
    ++nodes;
    actions += node.numberOfRunningActions();
    for (const eng::Node* child : node.children()) count(*child, nodes, actions);
}

// The language button tapped, and the newest popup closed by its close button as soon as it is made.
void openAndClose(eng::Stage& stage) {
    eng::Node* menu = stage.runningScene()->children().front();
    const eng::Node* language = menu->findByName("language_button");
    const eng::Vec2 at = language->position();
    stage.touchInCanvas(eng::TouchPhase::Down, at);
    stage.runFrame(bench::kDt);
    stage.touchInCanvas(eng::TouchPhase::Up, at);
    stage.runFrame(bench::kDt);
    auto* popup = dynamic_cast<LanguageSelection*>(menu->findAllByName("language_popup").back());
    if (popup) popup->Button_TouchMethod(popup->findByName("close_button"));
}

void BM_MenuUpdate_AfterClosedPopups(benchmark::State& state) {
    if (!bench::haveAssets(state)) return;
    eng::SdlSystem sdl;
    bench::Target target(false);
    bench::World world(*target.renderer, QUILLORA_ASSET_DIR);
    resetGameState();
    world.stage().runWithScene(HelloWorld::createScene());
    // Past the menu's opening moves, so only its endless actions run.
    for (int i = 0; i < 180; ++i) world.stage().runFrame(bench::kDt);
    const auto openings = bench::runOnce() ? std::min<std::int64_t>(state.range(0), 20) : state.range(0);
    for (std::int64_t i = 0; i < openings; ++i) openAndClose(world.stage());
    world.stage().runFrame(bench::kDt);
    for (auto _ : state) world.stage().runFrame(bench::kDt);
    std::size_t nodes = 0, actions = 0;
    count(*world.stage().runningScene(), nodes, actions);
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["actions"] = static_cast<double>(actions);
}
BENCHMARK(BM_MenuUpdate_AfterClosedPopups)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
