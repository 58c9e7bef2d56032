#include "bench_support.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "desktop/demo_visit.h"
#include "desktop/script.h"
#include "desktop/script_runner.h"
#include "engine/core/node.h"
#include "engine/stage/application.h"
#include "engine/stage/transitions.h"
#include "game/app/game_state.h"
#include "game/app/start_hook.h"

namespace fs = std::filesystem;

// Mesa's GL driver is unloaded before the leak check of a sanitizer build runs, so its allocations
// would show as leaks of an unknown module; memory errors are still caught.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace bench {

namespace {

// Reading a pixel back waits until the driver has drawn everything queued before it.
void finishDrawing(SDL_Renderer* renderer) {
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

}  // namespace

Target::Target(bool gl) {
    if (!gl) {
        offscreen = eng::SdlOffscreen::create();
        renderer = &offscreen->renderer();
        // Frames drawn one after another, as a window on the software renderer draws them.
        renderer->setKeepsWholeCopies(true);
        sdl = renderer->sdl();
        whole = std::make_unique<eng::SdlRenderer>(sdl);
        whole->setPresents(false);
        return;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // As the game's window (sdl_window.cpp): no depth or stencil buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    window = SDL_CreateWindow("bench", 0, 0, 768, 1024, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl) return;
    own = std::make_unique<eng::SdlRenderer>(sdl);
    own->setPresents(false);
    renderer = own.get();
    whole = std::make_unique<eng::SdlRenderer>(sdl);
    whole->setPresents(false);
    whole->setKeepsPicture(false);
}

PlainProgram& Target::program() const {
    if (!program_) program_ = std::make_unique<PlainProgram>(window != nullptr);
    return *program_;
}

Target::~Target() {
    program_.reset();
    whole.reset();
    own.reset();
    offscreen.reset();
    if (window) {
        if (sdl) SDL_DestroyRenderer(sdl);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Target::finish() const {
    finishDrawing(sdl);
}

World::World(eng::SdlRenderer& renderer, const std::string& assets) : game(renderer, {audio, host, *store}) {
    eng::Assets::setRoot(assets);
}

World::World(eng::TextureCache& shared) : game(shared, {audio, host, *store}) {}

void World::draw(const Target& target, eng::SdlRenderer* renderer) const {
    eng::SdlRenderer& r = renderer ? *renderer : *target.renderer;
    r.beginFrame({0, 0, 0, 255});
    if (eng::Scene* scene = stage().runningScene()) eng::drawTree(*scene, r);
    r.endFrame();
    target.finish();
}

void enterScenes(benchmark::State& state, const std::function<std::unique_ptr<eng::Scene>()>& scene,
                 bool cold) {
    SoftwareWorld game;
    eng::Stage& stage = game.world.stage();
    resetGameState();
    stage.runWithScene(eng::Scene::create());
    stage.runFrame(kDt);
    stage.replaceScene(scene());
    stage.runFrame(kDt);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            game.world.textures().clear();
            state.ResumeTiming();
        }
        stage.replaceScene(scene());
        stage.runFrame(kDt);
    }
}

bool usable(const Target& target, benchmark::State& state) {
    if (target.renderer) return true;
    state.SkipWithError("no OpenGL renderer through SDL's offscreen video driver on this machine");
    return false;
}

bool haveAssets(benchmark::State& state) {
    if (fs::is_regular_file(fs::path(QUILLORA_ASSET_DIR) / "Loading_Background.png")) return true;
    state.SkipWithError("no game assets in " QUILLORA_ASSET_DIR "; build the assets target first");
    return false;
}

SharedTarget::SharedTarget(bool gl) : target(gl) {
    if (!target.renderer) return;
    source = std::make_unique<eng::SdlTextures>(target.sdl);
    textures = std::make_unique<eng::TextureCache>(*source);
}

SharedTarget& SharedTarget::get(bool gl) {
    // Made on first use and kept: SDL and the OpenGL context are let go when the program ends.
    static SharedTarget* kinds[2] = {};
    SharedTarget*& kind = kinds[gl ? 1 : 0];
    if (!kind) kind = new SharedTarget(gl);
    return *kind;
}

GameAt::GameAt(bool gl, std::size_t stop) : shared(SharedTarget::get(gl)) {
    if (!shared.textures) return;
    eng::Assets::setRoot(QUILLORA_ASSET_DIR);
    world = std::make_unique<World>(*shared.textures);
    resetGameState();
    quillora_android_app_init(nullptr);
    eng::Application::instance()->initGLContextAttrs();
    if (!eng::Application::instance()->applicationDidFinishLaunching()) return;
    desktop::ScriptRunner runner(
        world->stage(), {[](const std::string&) { return true; }, [](const std::string&) { return true; }});
    const auto stops = desktop::gameVisit();
    for (std::size_t i = 0; i <= stop && i < stops.size(); ++i) {
        std::istringstream lines(stops[i].script);
        for (std::string text; std::getline(lines, text);) {
            const desktop::ParsedLine parsed = desktop::parseScriptLine(text);
            if (!parsed.command) continue;
            // The stop's own screenshot is where its screen is measured.
            if (i == stop && parsed.command->kind == desktop::Command::Kind::Shot) {
                ok = true;
                return;
            }
            std::string error;
            runner.run(*parsed.command, error);
        }
    }
}

GameAt::~GameAt() {
    world.reset();
    discardGameApplication();
}

PlainProgram::PlainProgram(bool gl) {
    if (!gl) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 768, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_ResetAttributes();
    window_ = SDL_CreateWindow("plain", 0, 0, 768, 1024, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
}

PlainProgram::~PlainProgram() {
    for (auto& [name, texture] : textures_)
        if (texture) SDL_DestroyTexture(texture);
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

SDL_Texture* PlainProgram::texture(const eng::Texture& image) {
    SDL_Texture*& made =
        textures_[image.name + "#" + std::to_string(image.width) + "x" + std::to_string(image.height)];
    if (made || !sdl_) return made;
    const fs::path name(image.name);
    const fs::path rendered = fs::path(QUILLORA_ASSET_DIR).parent_path() / "asset-renders" / name.filename();
    for (const fs::path& file : {rendered, fs::path(QUILLORA_ASSET_DIR) / name}) {
        if (!fs::is_regular_file(file)) continue;
        if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
            if (loaded->w == image.width && loaded->h == image.height)
                made = SDL_CreateTextureFromSurface(sdl_, loaded);
            SDL_FreeSurface(loaded);
        }
        if (made) return made;
    }
    made = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                             std::max(image.width, 1), std::max(image.height, 1));
    return made;
}

void PlainProgram::finish() const {
    if (sdl_) finishDrawing(sdl_);
}

void Floor::record(eng::Node& root) {
    runs_.clear();
    eng::drawTree(root, *this);
}

void Floor::add(const eng::Texture* texture, eng::BlendMode blend, std::span<const eng::Vertex> vertices,
                std::span<const int> indices) {
    SDL_Texture* tex = !texture   ? nullptr
                       : program_ ? program_->texture(*texture)
                                  : eng::SdlRenderer::sdlTexture(*texture);
    if (runs_.empty() || runs_.back().texture != tex || runs_.back().blend != blend)
        runs_.push_back({tex, blend, {}, {}});
    Run& run = runs_.back();
    const int base = int(run.vertices.size());
    // The target is the 768 × 1024 canvas itself, y turned downwards.
    for (const eng::Vertex& v : vertices)
        run.vertices.push_back({{v.position.x, 1024 - v.position.y},
                                {v.color.r, v.color.g, v.color.b, v.color.a},
                                {v.uv.x, v.uv.y}});
    for (int i : indices) run.indices.push_back(base + i);
}

// The image as rendered, before the asset build cropped its margin: what a plain SDL program would
// draw. Decoded once per renderer and image and kept for the run.
const eng::Texture& Floor::uncropped(const eng::Texture& texture) {
    const eng::Rect stored = texture.storedRect();
    if (!renderer_ ||
        (stored.size.width == float(texture.width) && stored.size.height == float(texture.height)))
        return texture;
    // Never destroyed, as SDL and the shared targets are let go only when the program ends.
    static auto& kept = *new std::map<std::pair<SDL_Renderer*, std::string>, std::shared_ptr<eng::Texture>>;
    static auto& sources = *new std::map<SDL_Renderer*, std::unique_ptr<eng::SdlTextures>>;
    std::shared_ptr<eng::Texture>& whole = kept[{renderer_, texture.name}];
    if (!whole) {
        auto& source = sources[renderer_];
        if (!source) source = std::make_unique<eng::SdlTextures>(renderer_);
        const fs::path rendered =
            fs::path(QUILLORA_ASSET_DIR).parent_path() / "asset-renders" / fs::path(texture.name).filename();
        eng::ImageProblem problem;
        whole = source->loadFile(rendered.string(), problem);
        if (!whole) whole = std::make_shared<eng::Texture>(texture);
    }
    return *whole;
}

void Floor::drawTexture(const eng::Texture& croppedOrNot, const eng::Rect& src, eng::Size size,
                        const eng::AffineTransform& t, eng::Color4B tint, eng::BlendMode blend) {
    const eng::Texture& texture = program_ ? croppedOrNot : uncropped(croppedOrNot);
    if ((!program_ && !eng::SdlRenderer::sdlTexture(texture)) || texture.width <= 0 || texture.height <= 0)
        return;
    const float u0 = src.origin.x / float(texture.width),
                u1 = (src.origin.x + src.size.width) / float(texture.width);
    const float v0 = src.origin.y / float(texture.height),
                v1 = (src.origin.y + src.size.height) / float(texture.height);
    const std::array<eng::Vertex, 4> quad{{{t.apply({0, 0}), tint, {u0, v1}},
                                           {t.apply({size.width, 0}), tint, {u1, v1}},
                                           {t.apply({size.width, size.height}), tint, {u1, v0}},
                                           {t.apply({0, size.height}), tint, {u0, v0}}}};
    // The diagonal SDL's software renderer turns back into a rectangle copy.
    static constexpr std::array<int, 6> indices{0, 1, 3, 1, 2, 3};
    add(&texture, blend, quad, indices);
}

void Floor::fillRect(eng::Size size, const eng::AffineTransform& t, eng::Color4B color) {
    if (color.a == 0) return;
    const std::array<eng::Vertex, 4> quad{{{t.apply({0, 0}), color, {}},
                                           {t.apply({size.width, 0}), color, {}},
                                           {t.apply({size.width, size.height}), color, {}},
                                           {t.apply({0, size.height}), color, {}}}};
    static constexpr std::array<int, 6> indices{0, 1, 3, 1, 2, 3};
    add(nullptr, eng::BlendMode::Normal, quad, indices);
}

void Floor::drawTriangles(const eng::Texture* texture, std::span<const eng::Vertex> vertices,
                          std::span<const int> indices, eng::BlendMode blend) {
    add(texture, blend, vertices, indices);
}

void Floor::replay(SDL_Renderer* renderer) const {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const Run& run : runs_) {
        const SDL_BlendMode mode =
            run.blend == eng::BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        if (run.texture)
            SDL_SetTextureBlendMode(run.texture, mode);
        else
            SDL_SetRenderDrawBlendMode(renderer, mode);
        SDL_RenderGeometry(renderer, run.texture, run.vertices.data(), int(run.vertices.size()),
                           run.indices.data(), int(run.indices.size()));
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

namespace {

// The target's picture as RGBA bytes.
std::vector<std::uint8_t> pixels(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    std::vector<std::uint8_t> out(std::size_t(w) * std::size_t(h) * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4) != 0) out.clear();
    return out;
}

}  // namespace

void drawBesideFloor(benchmark::State& state, const Target& target, World& world) {
    eng::Scene* scene = world.stage().runningScene();
    if (!scene) {
        state.SkipWithError("no running scene");
        return;
    }
    Floor floor(target.sdl);
    floor.record(*scene);
    PlainProgram& program = target.program();
    Floor programFloor(program);
    programFloor.record(*scene);
    // Once untimed, as the engine's frames below: the driver builds the program's shaders at their first use.
    programFloor.replay(program.sdl());
    program.finish();
    // The picture of the frame before the first timed one, kept (a first frame is drawn straight onto
    // the window, the second whole into the kept picture).
    world.draw(target);
    world.draw(target);
    double engine = 0, whole = 0, plain = 0, plainProgram = 0, drawnAgain = 0;
    int calls = 0;
    for (auto _ : state) {
        world.stage().runFrame(kDt);
        engine += timed([&] { world.draw(target); });
        calls = target.renderer->drawCalls();
        drawnAgain += target.renderer->drawnShare();
        whole += timed([&] { world.draw(target, target.whole.get()); });
        plain += timed([&] {
            floor.replay(target.sdl);
            target.finish();
        });
        plainProgram += timed([&] {
            programFloor.replay(program.sdl());
            program.finish();
        });
    }
    if (world.stage().runningScene() != scene) {
        state.SkipWithError("the screen moved on while its frames were drawn");
        return;
    }
    const double n = double(state.iterations());
    state.counters["engine_ms"] = engine / n * 1000;
    state.counters["engine_whole_ms"] = whole / n * 1000;
    state.counters["floor_ms"] = plain / n * 1000;
    state.counters["ratio"] = plain > 0 ? engine / plain : 0;
    state.counters["whole_ratio"] = plain > 0 ? whole / plain : 0;
    // The same quads from a plain SDL program of its own (SDL's default window and textures), which
    // reaches none of the driver's fast paths that the engine's textures and window are made for.
    state.counters["program_ms"] = plainProgram / n * 1000;
    state.counters["program_ratio"] = plainProgram > 0 ? engine / plainProgram : 0;
    // Share of the canvas the kept picture drew again a frame (1: all of it).
    state.counters["drawn_share"] = drawnAgain / n;
    state.counters["engine_calls"] = calls;
    state.counters["floor_calls"] = double(floor.calls());
    // Whatever the engine skips (margins, filtering, blending) must not show: the share of pixels
    // whose channels differ from the floor's picture by more than 2, per thousand (not in the brief run
    // that only keeps the benchmarks from rotting, where it would cost a sanitizer build minutes). On
    // OpenGL the engine draws upright images on whole pixels, as the software renderer does, where the
    // floor filters them across half pixels: their edges count here.
    if (runOnce()) return;
    floor.record(*scene);
    world.draw(target);
    const std::vector<std::uint8_t> drawn = pixels(target.sdl);
    floor.replay(target.sdl);
    const std::vector<std::uint8_t> plainPicture = pixels(target.sdl);
    std::size_t off = 0;
    for (std::size_t i = 0; i + 3 < drawn.size() && drawn.size() == plainPicture.size(); i += 4) {
        bool differs = false;
        for (std::size_t c = 0; c < 4; ++c)
            differs |= std::abs(int(drawn[i + c]) - int(plainPicture[i + c])) > 2;
        off += differs ? 1 : 0;
    }
    state.counters["pixels_off_permille"] =
        drawn.empty() ? -1 : 1000.0 * double(off) / double(drawn.size() / 4);
}

void transitionBesideTwoScreens(benchmark::State& state, const Target& target, World& world) {
    auto* transition = dynamic_cast<eng::TransitionScene*>(world.stage().runningScene());
    if (!transition) {
        state.SkipWithError("no transition runs");
        return;
    }
    world.draw(target);
    eng::SdlRenderer& r = *target.whole;
    // At play speed, or slower where the transition would end before its frames are drawn.
    const double left = transition->duration() * (1 - transition->progress());
    const float dt = std::min(kDt, float(left / double(state.max_iterations + 1)));
    double engine = 0, direct = 0;
    for (auto _ : state) {
        world.stage().runFrame(dt);
        if (world.stage().runningScene() != transition) {
            state.SkipWithError("the transition ended while its frames were drawn");
            return;
        }
        engine += timed([&] { world.draw(target); });
        direct += timed([&] {
            r.beginFrame({0, 0, 0, 255});
            if (transition->outgoing()) eng::drawTree(*transition->outgoing(), r);
            if (transition->incoming()) eng::drawTree(*transition->incoming(), r);
            r.endFrame();
            target.finish();
        });
    }
    const double n = double(state.iterations());
    state.counters["transition_ms"] = engine / n * 1000;
    state.counters["two_screens_ms"] = direct / n * 1000;
    state.counters["ratio"] = direct > 0 ? engine / direct : 0;
}

bool runOnce() {
    return std::getenv("QUILLORA_BENCH_ONCE") != nullptr;
}

int fixed(int n) {
    return runOnce() ? 1 : n;
}

benchmark::internal::Benchmark* withIterations(benchmark::internal::Benchmark* b, int n) {
    return b->Iterations(fixed(n));
}

}  // namespace bench
