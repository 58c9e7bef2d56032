// The dearest effect a description file can give within the loader's caps beside the game's own
// dearest, the spa's steam: one frame, update and drawing, once the effect is full of particles, on
// the software surface and on OpenGL. Counter: live particles.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "engine/core/scene.h"
#include "engine/fx/particle_system.h"

namespace {

namespace fs = std::filesystem;

// The dearest effect the caps let through: as many particles as may be (2,000) at the largest size
// they may have at that count (34 points: 2,000 of them cover the most area allowed), each living as
// long as may be, none moving, so they pile up on the canvas. The counts and times in the file are
// beyond their caps, so the loader's caps decide them.
std::string dearestAllowed() {
    std::string text = "<plist><dict><key>emitterType</key><real>0</real>";
    for (const char* key : {"maxParticles", "particleLifespan", "duration"})
        text += std::string("<key>") + key + "</key><real>1000000</real>";
    text += "<key>startParticleSize</key><real>34</real><key>finishParticleSize</key><real>-1</real>";
    text += "<key>textureFileName</key><string>spark.png</string></dict></plist>";
    return text;
}

bool capped(eng::ParticleConfig& config) {
    const fs::path file = fs::temp_directory_path() / "quillora-bench-beyond-every-cap.plist";
    std::ofstream(file) << dearestAllowed();
    const bool ok = eng::loadParticleConfig(file.string(), config);
    fs::remove(file);
    return ok;
}

void effectFrame(benchmark::State& state, bool gl, bool atCaps) {
    if (!bench::haveAssets(state)) return;
    eng::SdlSystem sdl;
    bench::Target target(gl);
    if (!bench::usable(target, state)) return;
    bench::World world(*target.renderer, QUILLORA_ASSET_DIR);
    auto scene = eng::Scene::create();
    std::unique_ptr<eng::ParticleSystem> made;
    if (atCaps) {
        eng::ParticleConfig config;
        if (!capped(config)) {
            state.SkipWithError("the description did not load");
            return;
        }
        made = eng::make<eng::ParticleSystem>(config);
    } else {
        made = eng::ParticleSystem::create("steam.plist");
    }
    if (!made) {
        state.SkipWithError("the effect did not start");
        return;
    }
    eng::ParticleSystem* fx = scene->addChild(std::move(made));
    fx->setPosition(384, 512);
    world.stage().runWithScene(std::move(scene));
    // Full: as many particles alive as the emission keeps up (at most a minute of game time).
    const int warmUp = bench::runOnce() ? 10 : 3600;
    for (int i = 0; i < warmUp && fx->liveParticles() < fx->config().maxParticles; ++i)
        world.stage().runFrame(bench::kDt);
    for (auto _ : state) {
        world.stage().runFrame(bench::kDt);
        world.draw(target);
    }
    state.counters["live"] = fx->liveParticles();
}

void BM_ParticleEffect_AtCaps_Software(benchmark::State& state) {
    effectFrame(state, false, true);
}
void BM_ParticleEffect_Steam_Software(benchmark::State& state) {
    effectFrame(state, false, false);
}
void BM_ParticleEffect_AtCaps_OpenGL(benchmark::State& state) {
    effectFrame(state, true, true);
}
void BM_ParticleEffect_Steam_OpenGL(benchmark::State& state) {
    effectFrame(state, true, false);
}
BENCHMARK(BM_ParticleEffect_AtCaps_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticleEffect_Steam_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticleEffect_AtCaps_OpenGL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticleEffect_Steam_OpenGL)->Unit(benchmark::kMillisecond);

}  // namespace
