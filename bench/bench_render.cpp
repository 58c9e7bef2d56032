// Drawing cost on SDL: one frame of 300 large and of 3,000 small turned, scaled, translucent sprites
// through the engine beside the plain-SDL floor drawing the same quads (all quads of a texture in one
// SDL_RenderGeometry call), on the software surface and on OpenGL (SDL's offscreen video driver; the
// sprites stand still, so there engine_ms is the kept picture's copy and whole_ratio the drawing's);
// 1,000 live particles; a frame half-way through a transition, and a transition's first frame with its
// outgoing scene captured in it or ahead; and a headless minute of the game with no screenshot.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "bench_support.h"
#include "engine/audio/recording_audio.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/fx/particle_system.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/texture_cache.h"
#include "engine/platform/recording_host.h"
#include "engine/platform/sdl/sdl_offscreen.h"
#include "engine/platform/sdl/sdl_renderer.h"
#include "engine/platform/sdl/sdl_system.h"
#include "engine/platform/sdl/sdl_textures.h"
#include "engine/stage/application.h"
#include "engine/stage/stage.h"
#include "engine/stage/transitions.h"
#include "engine/storage/key_value_store.h"
#include "game/app/start_hook.h"

namespace fs = std::filesystem;

namespace {

using bench::kDt;
using bench::Target;
using bench::World;

struct Placement {
    float x, y, scale, rotation;
    std::uint8_t opacity;
};

std::vector<Placement> placements(int count, float minScale, float maxScale) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> x(0, 768), y(0, 1024), s(minScale, maxScale), r(0, 360);
    std::vector<Placement> out;
    for (int i = 0; i < count; ++i)
        out.push_back({x(rng), y(rng), s(rng), r(rng), std::uint8_t(128 + i % 128)});
    return out;
}

// A 96 × 96 image with an alpha edge, written once into a temporary asset folder.
const fs::path& assetDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / "quillora-bench-assets";
        fs::create_directories(d);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 96, 96, 32, SDL_PIXELFORMAT_RGBA32);
        for (int py = 0; py < 96; ++py)
            for (int px = 0; px < 96; ++px) {
                const int dx = px - 48, dy = py - 48;
                const Uint8 a = dx * dx + dy * dy < 46 * 46 ? 255 : 0;
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + py * s->pitch)[px] =
                    SDL_MapRGBA(s->format, Uint8(px * 2), Uint8(py * 2), 200, a);
            }
        IMG_SavePNG(s, (d / "ball.png").string().c_str());
        SDL_FreeSurface(s);
        return d;
    }();
    return dir;
}

// Sprites of one image, turned, scaled and translucent, drawn by the engine beside the floor.
void sprites(benchmark::State& state, bool gl, int count, float minScale, float maxScale) {
    eng::SdlSystem sdl;
    const std::string assets = assetDir().string();
    Target target(gl);
    if (!bench::usable(target, state)) return;
    World world(*target.renderer, assets);
    auto scene = eng::Scene::create();
    for (const Placement& p : placements(count, minScale, maxScale)) {
        auto* s = scene->addChild(eng::Sprite::create("ball.png"));
        s->setPosition(p.x, p.y);
        s->setScale(p.scale);
        s->setRotation(p.rotation);
        s->setOpacity(p.opacity);
    }
    world.stage().runWithScene(std::move(scene));
    world.stage().runFrame(kDt);
    bench::drawBesideFloor(state, target, world);
}

void BM_Frame300LargeSprites_Software(benchmark::State& s) {
    sprites(s, false, 300, 0.5f, 1.5f);
}
void BM_Frame300LargeSprites_OpenGL(benchmark::State& s) {
    sprites(s, true, 300, 0.5f, 1.5f);
}
void BM_Frame3000SmallSprites_Software(benchmark::State& s) {
    sprites(s, false, 3000, 0.1f, 0.25f);
}
void BM_Frame3000SmallSprites_OpenGL(benchmark::State& s) {
    sprites(s, true, 3000, 0.1f, 0.25f);
}
BENCHMARK(BM_Frame300LargeSprites_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame300LargeSprites_OpenGL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame3000SmallSprites_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame3000SmallSprites_OpenGL)->Unit(benchmark::kMillisecond);

// A scene as the game's screens are: a background over the whole canvas and a few sprites on it.
std::unique_ptr<eng::Scene> screenLike(eng::Color4B background) {
    auto scene = eng::Scene::create();
    scene->addChild(eng::ColorLayer::create(background));
    for (int i = 0; i < 10; ++i) {
        auto* s = scene->addChild(eng::Sprite::create("ball.png"));
        s->setPosition(80.0f + 60 * float(i), 100.0f + 80 * float(i));
        s->setScale(2);
    }
    return scene;
}

// One frame of a move-in half-way beside its two scenes drawn directly.
void transitionFrame(benchmark::State& state, bool gl) {
    eng::SdlSystem sdl;
    const std::string assets = assetDir().string();
    Target target(gl);
    if (!bench::usable(target, state)) return;
    World world(*target.renderer, assets);
    world.stage().runWithScene(screenLike({200, 120, 160, 255}));
    world.stage().runFrame(kDt);
    // Long enough that the timed frames all stay inside it.
    world.stage().replaceScene(eng::moveInLeft(1e6f, screenLike({120, 160, 220, 255})));
    world.stage().runFrame(kDt);
    bench::transitionBesideTwoScreens(state, target, world);
}

void BM_TransitionFrame_Software(benchmark::State& s) {
    transitionFrame(s, false);
}
void BM_TransitionFrame_OpenGL(benchmark::State& s) {
    transitionFrame(s, true);
}
BENCHMARK(BM_TransitionFrame_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransitionFrame_OpenGL)->Unit(benchmark::kMillisecond);

// A transition's first frame, with its outgoing scene drawn off-screen in that frame
// (first_frame_capturing_ms) and with it captured ahead (first_frame_captured_ahead_ms), as a window
// does while the incoming scene's images arrive (capture_ms: that capture, the GL driver's work
// included); ratio is ahead over capturing. Each round starts from a plain screen shown.
void transitionFirstFrame(benchmark::State& state, bool gl) {
    eng::SdlSystem sdl;
    Target target(gl);
    if (!bench::usable(target, state)) return;
    World world(*target.renderer, assetDir().string());
    const auto show = [&](std::unique_ptr<eng::Scene> scene) {
        world.stage().replaceScene(std::move(scene));
        world.stage().runFrame(kDt);
        world.draw(target);
    };
    world.stage().runWithScene(screenLike({200, 120, 160, 255}));
    world.stage().runFrame(kDt);
    world.draw(target);
    double capturing = 0, ahead = 0, capture = 0;
    for (auto _ : state) {
        for (const bool captureAhead : {false, true}) {
            world.stage().replaceScene(eng::moveInLeft(1.0f, screenLike({120, 160, 220, 255})));
            world.stage().runFrame(kDt);
            auto* t = dynamic_cast<eng::TransitionScene*>(world.stage().runningScene());
            if (!t || !t->outgoing()) {
                state.SkipWithError("no transition runs");
                return;
            }
            if (captureAhead)
                capture += bench::timed([&] {
                    t->captureOutgoing(*t->outgoing(), *target.renderer);
                    target.finish();
                });
            (captureAhead ? ahead : capturing) += bench::timed([&] { world.draw(target); });
            show(screenLike({200, 120, 160, 255}));
        }
    }
    const double n = double(state.iterations());
    state.counters["first_frame_capturing_ms"] = capturing / n * 1000;
    state.counters["first_frame_captured_ahead_ms"] = ahead / n * 1000;
    state.counters["capture_ms"] = capture / n * 1000;
    state.counters["ratio"] = capturing > 0 ? ahead / capturing : 0;
}

void BM_TransitionFirstFrame_Software(benchmark::State& s) {
    transitionFirstFrame(s, false);
}
void BM_TransitionFirstFrame_OpenGL(benchmark::State& s) {
    transitionFirstFrame(s, true);
}
BENCHMARK(BM_TransitionFirstFrame_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransitionFirstFrame_OpenGL)->Unit(benchmark::kMillisecond);

eng::ParticleConfig thousand() {
    eng::ParticleConfig c;
    c.maxParticles = 1000;
    c.duration = -1;
    c.lifespan = 2;
    c.angle = 90;
    c.angleVariance = 180;
    c.speed = 120;
    c.speedVariance = 60;
    c.gravity = {0, -50};
    c.startSize = 24;
    c.finishSize = 8;
    c.blend = eng::BlendMode::Additive;
    c.textureFileName = "ball.png";
    return c;
}

// One frame (update and draw) of 1,000 live additive particles on the software surface.
void BM_Particles1000_Software(benchmark::State& state) {
    eng::SdlSystem sdl;
    const std::string assets = assetDir().string();
    Target target(false);
    World world(*target.renderer, assets);
    auto scene = eng::Scene::create();
    auto* fx = scene->addChild(eng::make<eng::ParticleSystem>(thousand()));
    fx->setPosition(384, 512);
    world.stage().runWithScene(std::move(scene));
    for (int i = 0; i < 240; ++i) world.stage().runFrame(kDt);
    state.counters["live"] = fx->liveParticles();
    for (auto _ : state) {
        world.stage().runFrame(kDt);
        target.renderer->beginFrame({0, 0, 0, 255});
        eng::drawTree(*world.stage().runningScene(), *target.renderer);
        target.renderer->endFrame();
    }
}
BENCHMARK(BM_Particles1000_Software)->Unit(benchmark::kMillisecond);

// 3,600 frames of the game from its launch, real textures loaded, nothing drawn: what a headless
// script costs per minute of play.
void BM_HeadlessMinuteOfGame(benchmark::State& state) {
    // Without the asset build every image is missing and the minute measures nothing worth knowing.
    if (!bench::haveAssets(state)) return;
    eng::SdlSystem sdl;
    Target target(false);
    for (auto _ : state) {
        state.PauseTiming();
        {
            World world(*target.renderer, QUILLORA_ASSET_DIR);
            state.ResumeTiming();
            quillora_android_app_init(nullptr);
            eng::Application::instance()->initGLContextAttrs();
            eng::Application::instance()->applicationDidFinishLaunching();
            for (int i = 0; i < 3600; ++i) world.stage().runFrame(kDt);
            state.PauseTiming();
            discardGameApplication();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HeadlessMinuteOfGame)->Iterations(bench::fixed(3))->Unit(benchmark::kMillisecond);

}  // namespace
