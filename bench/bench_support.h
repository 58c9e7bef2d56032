#pragma once

// What the drawing and screen benchmarks share: a target to draw on (the software surface or an OpenGL
// window), a stage with real textures for it, the game played to a stop of the built-in visit, and the
// plain-SDL floor that draws the same quads as fast as SDL can.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/recording_audio.h"
#include "engine/core/scene.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/texture_cache.h"
#include "engine/platform/recording_host.h"
#include "engine/platform/sdl/sdl_offscreen.h"
#include "engine/platform/sdl/sdl_renderer.h"
#include "engine/platform/sdl/sdl_stage.h"
#include "engine/platform/sdl/sdl_system.h"
#include "engine/platform/sdl/sdl_textures.h"
#include "engine/stage/stage.h"
#include "engine/storage/key_value_store.h"

namespace bench {

constexpr float kDt = 1.0f / 60;

// What a plain SDL program draws with: on OpenGL a hidden window of its own made with SDL's default
// attributes (a depth buffer among them), on the software renderer a surface of its own, and every image
// loaded by IMG_Load, as rendered before the asset build cropped it, and made a texture by
// SDL_CreateTextureFromSurface.
class PlainProgram {
  public:
    explicit PlainProgram(bool gl);
    ~PlainProgram();
    PlainProgram(const PlainProgram&) = delete;
    PlainProgram& operator=(const PlainProgram&) = delete;
    SDL_Renderer* sdl() const { return sdl_; }
    // The image's texture as the program makes it. An image no file holds (text, a particle's embedded
    // picture) is a blank texture of its size, which costs the same to draw.
    SDL_Texture* texture(const eng::Texture& image);
    void finish() const;

  private:
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::map<std::string, SDL_Texture*> textures_;
};

// A target to draw on: the software surface, or a hidden OpenGL window (SDL's offscreen video driver).
struct Target {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<eng::SdlOffscreen> offscreen;
    std::unique_ptr<eng::SdlRenderer> own;
    eng::SdlRenderer* renderer = nullptr;
    // The same target drawn whole each frame, without the picture kept between frames: what a frame
    // costs when everything in it is drawn (the first frame of a screen).
    std::unique_ptr<eng::SdlRenderer> whole;
    mutable std::unique_ptr<PlainProgram> program_;

    explicit Target(bool gl);
    ~Target();
    // A plain SDL program of the same kind beside it, made when first asked for and gone with it.
    PlainProgram& program() const;
    // Waits until the GPU has finished the frame, so its cost is counted.
    void finish() const;
};

// A stage with real textures for one target.
struct World {
    eng::RecordingAudio audio;
    eng::RecordingHost host;
    std::unique_ptr<eng::KeyValueStore> store = eng::KeyValueStore::inMemory();
    eng::SdlStage game;

    World(eng::SdlRenderer& renderer, const std::string& assets);
    // A stage on textures owned by someone else.
    explicit World(eng::TextureCache& shared);
    eng::Stage& stage() const { return game.stage(); }
    eng::TextureCache& textures() const { return game.textures(); }
    // The running scene drawn through the engine (the target's renderer unless told), waited for.
    void draw(const Target& target, eng::SdlRenderer* renderer = nullptr) const;
};

// A stage with the game's images decoded by SDL into textures of the software surface, as the desktop
// loads them.
struct SoftwareWorld {
    eng::SdlSystem sdl;
    std::unique_ptr<eng::SdlOffscreen> offscreen = eng::SdlOffscreen::create();
    World world{offscreen->renderer(), QUILLORA_ASSET_DIR};
};

// A scene built, entered in one frame and the one before it destroyed, each iteration, on a fresh game
// that has entered one already. Cold empties the texture cache first (untimed), so every image is
// decoded afresh as on the first visit; warm finds them all in the cache, as every later visit does.
void enterScenes(benchmark::State& state, const std::function<std::unique_ptr<eng::Scene>()>& scene,
                 bool cold);

// False, with the benchmark marked as skipped, when the target could not be made.
bool usable(const Target& target, benchmark::State& state);
// False, with the benchmark marked as skipped, without the asset build.
bool haveAssets(benchmark::State& state);

// A target and its texture cache kept for the whole benchmark run, one per kind: every benchmark of a
// screen plays the game on it without decoding the images again or making another OpenGL context.
struct SharedTarget {
    eng::SdlSystem sdl;
    Target target;
    std::unique_ptr<eng::SdlTextures> source;
    std::unique_ptr<eng::TextureCache> textures;

    explicit SharedTarget(bool gl);
    static SharedTarget& get(bool gl);
};

// The game launched on a shared target and played through the built-in visit up to (not including)
// the screenshot of stop `stop`: the screen as the visit shows it.
struct GameAt {
    SharedTarget& shared;
    std::unique_ptr<World> world;
    bool ok = false;

    GameAt(bool gl, std::size_t stop);
    ~GameAt();
    const Target& target() const { return shared.target; }
};

// The quads of one drawn frame, recorded once and replayed with plain SDL as fast as it goes: all
// consecutive quads of one texture and blend mode in one SDL_RenderGeometry call, vertices ready.
class Floor : public eng::Renderer {
  public:
    // With a renderer, images the asset build cropped are drawn whole, as rendered, as a program that
    // knows nothing of cropping would draw them.
    explicit Floor(SDL_Renderer* renderer = nullptr) : renderer_(renderer) {}
    // On the plain program's own target and textures.
    explicit Floor(PlainProgram& program) : program_(&program) {}
    // Records what drawing the node tree hands to a renderer.
    void record(eng::Node& root);
    void replay(SDL_Renderer* renderer) const;
    std::size_t calls() const { return runs_.size(); }

    void beginFrame(eng::Color4B) override {}
    void endFrame() override {}
    void drawTexture(const eng::Texture& texture, const eng::Rect& src, eng::Size contentSize,
                     const eng::AffineTransform& transform, eng::Color4B tint, eng::BlendMode blend) override;
    void fillRect(eng::Size size, const eng::AffineTransform& transform, eng::Color4B color) override;
    void drawTriangles(const eng::Texture* texture, std::span<const eng::Vertex> vertices,
                       std::span<const int> indices, eng::BlendMode blend) override;
    std::shared_ptr<eng::Texture> createTarget(int, int) override { return nullptr; }
    void pushTarget(const std::shared_ptr<eng::Texture>&) override {}
    void popTarget() override {}
    void setClip(const eng::Rect*) override {}

  private:
    struct Run {
        SDL_Texture* texture = nullptr;
        eng::BlendMode blend = eng::BlendMode::Normal;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    void add(const eng::Texture* texture, eng::BlendMode blend, std::span<const eng::Vertex> vertices,
             std::span<const int> indices);
    const eng::Texture& uncropped(const eng::Texture& texture);
    SDL_Renderer* renderer_ = nullptr;
    PlainProgram* program_ = nullptr;
    std::vector<Run> runs_;
};

// Seconds taken by fn.
template <typename Fn>
double timed(Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times the engine's drawing of the running scene and the floor's replay of the same quads in turns,
// each iteration one of each; reports both in milliseconds and their ratio (engine / floor). Before
// each iteration the stage runs one frame, untimed, so the engine draws a frame of the screen as it
// plays (its pulses, particles and swinging titles moving) over the picture it kept of the last one;
// the floor draws everything each time, as a plain SDL program would. engine_whole_ms is the same
// frame drawn whole (no kept picture). Skipped when the screen moved on meanwhile.
void drawBesideFloor(benchmark::State& state, const Target& target, World& world);

// A running transition's frame, after the first (which captures the outgoing scene), beside drawing
// its outgoing and incoming scenes directly one over the other, drawn whole; counters transition_ms,
// two_screens_ms and their ratio. The transition moves on by a frame, untimed, before each (a shorter
// one where it would end before the last).
void transitionBesideTwoScreens(benchmark::State& state, const Target& target, World& world);

// Benchmarks run once each, briefly, when QUILLORA_BENCH_ONCE is set (the CTest entry that keeps them
// from rotting): a fixed iteration count is cut to one.
bool runOnce();
// n, or 1 when run once.
int fixed(int n);
benchmark::internal::Benchmark* withIterations(benchmark::internal::Benchmark* b, int n);

}  // namespace bench
