// Drawing cost on SDL: one frame of 300 sprites through the engine against the same 300 quads drawn
// with plain SDL_RenderCopyEx (the floor), on the software surface and on OpenGL (SDL's offscreen
// video driver); 1,000 live particles; a frame half-way through a transition; and a headless minute of
// the game with no screenshot.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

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

constexpr int kSprites = 300;
constexpr float kDt = 1.0f / 60;

struct Placement {
    float x, y, scale, rotation;
    std::uint8_t opacity;
};

std::vector<Placement> placements() {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> x(0, 768), y(0, 1024), s(0.5f, 1.5f), r(0, 360);
    std::vector<Placement> out;
    for (int i = 0; i < kSprites; ++i)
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

// A target to draw on: the software surface, or a hidden OpenGL window.
struct Target {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<eng::SdlOffscreen> offscreen;
    std::unique_ptr<eng::SdlRenderer> own;
    eng::SdlRenderer* renderer = nullptr;

    explicit Target(bool gl) {
        if (!gl) {
            offscreen = eng::SdlOffscreen::create();
            renderer = &offscreen->renderer();
            sdl = renderer->sdl();
            return;
        }
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        window = SDL_CreateWindow("bench", 0, 0, 768, 1024, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window)
            sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!sdl) return;
        own = std::make_unique<eng::SdlRenderer>(sdl);
        own->setPresents(false);
        renderer = own.get();
    }
    ~Target() {
        own.reset();
        offscreen.reset();
        if (window) {
            SDL_DestroyRenderer(sdl);
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    // Waits until the GPU has finished the frame, so its cost is counted.
    void finish() const {
        Uint32 pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    }
};

// A stage with real textures for one target.
struct World {
    eng::RecordingAudio audio;
    eng::RecordingHost host;
    std::unique_ptr<eng::KeyValueStore> store = eng::KeyValueStore::inMemory();
    std::unique_ptr<eng::SdlTextures> source;
    std::unique_ptr<eng::TextureCache> textures;
    std::unique_ptr<eng::Stage> stage;

    explicit World(SDL_Renderer* renderer, const std::string& assets) {
        eng::Assets::setRoot(assets);
        source = std::make_unique<eng::SdlTextures>(renderer);
        textures = std::make_unique<eng::TextureCache>(*source);
        eng::Services services;
        services.audio = &audio;
        services.host = &host;
        services.store = store.get();
        services.textures = textures.get();
        stage = std::make_unique<eng::Stage>(services);
    }
    ~World() {
        stage.reset();
        textures.reset();
        source.reset();
    }
};

// False, with the benchmark marked as skipped, when the target could not be made.
bool usable(const Target& target, benchmark::State& state) {
    if (target.renderer) return true;
    state.SkipWithError("no OpenGL renderer through SDL's offscreen video driver on this machine");
    return false;
}

// Times drawing the running scene, each frame waited for until it is done.
void timeDrawing(benchmark::State& state, const Target& target, World& world) {
    for (auto _ : state) {
        target.renderer->beginFrame({0, 0, 0, 255});
        eng::drawTree(*world.stage->runningScene(), *target.renderer);
        target.renderer->endFrame();
        target.finish();
    }
}

void engineSprites(benchmark::State& state, bool gl) {
    eng::SdlSystem sdl;
    const std::string assets = assetDir().string();
    Target target(gl);
    if (!usable(target, state)) return;
    World world(target.sdl, assets);
    auto scene = eng::Scene::create();
    for (const Placement& p : placements()) {
        auto* s = scene->addChild(eng::Sprite::create("ball.png"));
        s->setPosition(p.x, p.y);
        s->setScale(p.scale);
        s->setRotation(p.rotation);
        s->setOpacity(p.opacity);
    }
    world.stage->runWithScene(std::move(scene));
    world.stage->runFrame(kDt);
    timeDrawing(state, target, world);
}

void plainCopyEx(benchmark::State& state, bool gl) {
    eng::SdlSystem sdl;
    const std::string assets = assetDir().string();
    Target target(gl);
    if (!usable(target, state)) return;
    SDL_Surface* surface = IMG_Load((assets + "/ball.png").c_str());
    SDL_Texture* texture = SDL_CreateTextureFromSurface(target.sdl, surface);
    SDL_FreeSurface(surface);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const auto all = placements();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(target.sdl, 0, 0, 0, 255);
        SDL_RenderClear(target.sdl);
        for (const Placement& p : all) {
            const float size = 96 * p.scale;
            const SDL_FRect dst{p.x - size / 2, 1024 - p.y - size / 2, size, size};
            SDL_SetTextureAlphaMod(texture, p.opacity);
            SDL_RenderCopyExF(target.sdl, texture, nullptr, &dst, p.rotation, nullptr, SDL_FLIP_NONE);
        }
        target.finish();
    }
    SDL_DestroyTexture(texture);
}

void BM_Frame300Sprites_Engine_Software(benchmark::State& s) {
    engineSprites(s, false);
}
void BM_Frame300Sprites_PlainCopyEx_Software(benchmark::State& s) {
    plainCopyEx(s, false);
}
void BM_Frame300Sprites_Engine_OpenGL(benchmark::State& s) {
    engineSprites(s, true);
}
void BM_Frame300Sprites_PlainCopyEx_OpenGL(benchmark::State& s) {
    plainCopyEx(s, true);
}
BENCHMARK(BM_Frame300Sprites_Engine_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame300Sprites_PlainCopyEx_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame300Sprites_Engine_OpenGL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame300Sprites_PlainCopyEx_OpenGL)->Unit(benchmark::kMillisecond);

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

// One frame of a move-in half-way: both scenes drawn into canvas-sized targets and composited.
void transitionFrame(benchmark::State& state, bool gl) {
    eng::SdlSystem sdl;
    const std::string assets = assetDir().string();
    Target target(gl);
    if (!usable(target, state)) return;
    World world(target.sdl, assets);
    world.stage->runWithScene(screenLike({200, 120, 160, 255}));
    world.stage->runFrame(kDt);
    // Long enough that the timed frames all stay inside it.
    world.stage->replaceScene(eng::moveInLeft(1e6f, screenLike({120, 160, 220, 255})));
    world.stage->runFrame(kDt);
    timeDrawing(state, target, world);
}

void BM_TransitionFrame_Software(benchmark::State& s) {
    transitionFrame(s, false);
}
void BM_TransitionFrame_OpenGL(benchmark::State& s) {
    transitionFrame(s, true);
}
BENCHMARK(BM_TransitionFrame_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransitionFrame_OpenGL)->Unit(benchmark::kMillisecond);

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
    World world(target.sdl, assets);
    auto scene = eng::Scene::create();
    auto* fx = scene->addChild(eng::make<eng::ParticleSystem>(thousand()));
    fx->setPosition(384, 512);
    world.stage->runWithScene(std::move(scene));
    for (int i = 0; i < 240; ++i) world.stage->runFrame(kDt);
    state.counters["live"] = fx->liveParticles();
    for (auto _ : state) {
        world.stage->runFrame(kDt);
        target.renderer->beginFrame({0, 0, 0, 255});
        eng::drawTree(*world.stage->runningScene(), *target.renderer);
        target.renderer->endFrame();
    }
}
BENCHMARK(BM_Particles1000_Software)->Unit(benchmark::kMillisecond);

// 3,600 frames of the game from its launch, real textures loaded, nothing drawn: what a headless
// script costs per minute of play.
void BM_HeadlessMinuteOfGame(benchmark::State& state) {
    // Without the asset build every image is missing and the minute measures nothing worth knowing.
    if (!fs::is_regular_file(fs::path(QUILLORA_ASSET_DIR) / "Loading_Background.png")) {
        state.SkipWithError("no game assets in " QUILLORA_ASSET_DIR "; build the assets target first");
        return;
    }
    eng::SdlSystem sdl;
    Target target(false);
    for (auto _ : state) {
        state.PauseTiming();
        {
            World world(target.sdl, QUILLORA_ASSET_DIR);
            state.ResumeTiming();
            quillora_android_app_init(nullptr);
            eng::Application::instance()->initGLContextAttrs();
            eng::Application::instance()->applicationDidFinishLaunching();
            for (int i = 0; i < 3600; ++i) world.stage->runFrame(kDt);
            state.PauseTiming();
            discardGameApplication();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HeadlessMinuteOfGame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
