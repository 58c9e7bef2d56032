/*
 * Builds a whole stage over a software surface for a test and reads back the pixels it draws. The
 * constructor makes a temporary asset folder, then a log sink, the renderer and the stage. A test
 * fills the folder first, runs scenes and frames through the stage, calls draw() unless the stage
 * draws itself, and then probes colours with at(). Canvas points have y up, while surface rows
 * count down, and at() converts between them.
 */
#include "sdl_fixture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/gfx/renderer.h"

namespace fs = std::filesystem;

namespace sdltest {

namespace {
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

OffscreenStage::OffscreenStage(bool stageDraws, bool stageCaptures) {
    // The random suffix keeps test processes running side by side out of each other's folders.
    assets_ = fs::temp_directory_path() / ("quillora-sdl-" + std::to_string(std::random_device{}()));
    fs::create_directories(assets_);
    eng::Assets::setRoot(assets_.string());
    // The sink holds this, so the destructor must remove it. It is added before the stage is
    // built, to catch warnings from that too.
    sink_ = eng::addLogSink([this](eng::LogLevel level, const std::string& line) {
        if (level == eng::LogLevel::Warning) warnings_.push_back(line);
    });
    offscreen_ = eng::SdlOffscreen::create();
    store_ = eng::KeyValueStore::inMemory();
    game_ = std::make_unique<eng::SdlStage>(
        offscreen_->renderer(),
        eng::StageWiring{audio_, host_, *store_, "en", stageDraws ? &offscreen_->renderer() : nullptr,
                         stageCaptures ? &offscreen_->renderer() : nullptr});
}

OffscreenStage::~OffscreenStage() {
    // The stage goes first because it refers to the renderer and the store.
    game_.reset();
    offscreen_.reset();
    eng::removeLogSink(sink_);
    // With an error code a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(assets_, ec);
}

void OffscreenStage::writePng(const std::string& name, int width, int height, const PixelFn& pixel) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const eng::Color4B c = pixel(x, y);
            auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
            // Rows are found in bytes through pitch, pixels in 32-bit steps.
            reinterpret_cast<Uint32*>(row)[x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
        }
    const fs::path file = assets_ / name;
    fs::create_directories(file.parent_path());
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
}

bool OffscreenStage::copyFont(const std::string& name) const {
    const fs::path file = assets_ / name;
    fs::create_directories(file.parent_path());
    std::error_code ec;
    return fs::copy_file(kSystemFont, file, fs::copy_options::overwrite_existing, ec);
}

// Makes no folders, unlike writePng and copyFont, so the name's folder must exist already.
void OffscreenStage::writeFile(const std::string& name, const std::vector<unsigned char>& bytes) const {
    std::ofstream out(assets_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void OffscreenStage::draw() {
    // As the window does: a frame waiting for its images keeps the last picture.
    if (!stage().isDrawable()) return;
    eng::SdlRenderer& r = offscreen_->renderer();
    r.beginFrame({0, 0, 0, 255});
    if (eng::Scene* scene = stage().runningScene()) eng::drawTree(*scene, r);
    r.endFrame();
}

eng::Color4B OffscreenStage::at(eng::Vec2 canvas) const {
    const int x = int(canvas.x * float(offscreen_->width()) / 768);
    // Height 1 gives row 1023 on a 1024-row surface, and height 0 would give row 1024, past the
    // last one.
    const int y = int((1024 - canvas.y) * float(offscreen_->height()) / 1024);
    return offscreen_->pixel(x, y);
}

// Alpha is not compared.
bool near(eng::Color4B got, eng::Color4B want, int tolerance) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

std::string str(eng::Color4B c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

}  // namespace sdltest
