/*
 * Runs a stage on headless textures for tests, which supply the input and the time themselves.
 * Touches, the back key and advance() all end in frames(), so an input has been followed by a
 * frame of 1/60 s when the call returns. Lookups search the scene on show, and log queries read
 * the shared trace. That trace belongs to the whole process: the constructor clears it and starts
 * recording, the destructor stops and clears it, so two harnesses alive together would disturb
 * each other.
 */
#include "tests/support/harness.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/gfx/texture_cache.h"
#include "engine/platform/headless/headless_textures.h"
#include "engine/stage/stage_wiring.h"
#include "engine/stage/transitions.h"

namespace test {

namespace {

constexpr float kFrame = 1.0f / 60;
// Every run of a test draws the same celebrations and particles.
constexpr std::uint64_t kSeed = 1;

bool isLogKind(const std::string& kind) {
    return kind == "log" || kind == "warning" || kind == "error";
}

// mkdtemp creates the folder and writes its final name over the X's, so the pattern must be
// writable and is returned only after the call.
std::filesystem::path makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillora-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

}  // namespace

std::filesystem::path assetDir() {
    // The environment variable, when set, wins over the path compiled in.
    if (const char* dir = std::getenv("QUILLORA_ASSET_DIR")) return dir;
    return QUILLORA_ASSET_DIR;
}

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) : options_(std::move(options)) {
    dataDir_ = options_.dataDir;
    // Only a folder made here is deleted at the end; one given by the caller stays, so a later
    // harness can open the same store.
    if (dataDir_.empty()) {
        dataDir_ = makeTempDir();
        ownDataDir_ = true;
    }
    // Done before the store and the stage are made, so what they trace while starting is kept.
    eng::Trace::shared().clear();
    eng::Trace::shared().setRecording(true);
    eng::Random::shared().seed(kSeed);
    store_ = eng::KeyValueStore::open((dataDir_ / "quillora.db").string());
    textureSource_ = std::make_unique<eng::HeadlessTextures>();
    textures_ = std::make_unique<eng::TextureCache>(*textureSource_);
    eng::Assets::setRoot(assetDir().string());
    stage_ = std::make_unique<eng::Stage>(
        eng::servicesFor({audio_, host_, *store_, options_.deviceLanguage}, *textures_));
    stage_->dispatcher().setEnabled(true);
}

// The stage (and with it the scene) goes first: nodes may still use the store as they die.
Harness::~Harness() {
    stage_.reset();
    // The cache was built on the source, so it is released before it.
    textures_.reset();
    textureSource_.reset();
    store_.reset();
    eng::Trace::shared().setRecording(false);
    eng::Trace::shared().clear();
    if (ownDataDir_) {
        // With an error code remove_all reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
}

// Closes the store before opening its file again, then hands the stage the new pointer; no frame
// may run in between, as the stage's services still name the old store.
void Harness::reopenStore() {
    const std::string file = store_->file();
    store_.reset();
    store_ = eng::KeyValueStore::open(file);
    eng::Services services = stage_->services();
    services.store = store_.get();
    stage_->setServices(services);
}

void Harness::run(std::unique_ptr<eng::Scene> scene) {
    stage_->runWithScene(std::move(scene));
}

eng::Scene* Harness::scene() const {
    eng::Scene* running = stage_->runningScene();
    // During a transition tests see the scene coming in. With no running scene the cast gives
    // null, and null is returned.
    if (auto* transition = dynamic_cast<eng::TransitionScene*>(running)) return transition->incoming();
    return running;
}

void Harness::tap(float x, float y) {
    down(x, y);
    up(x, y);
}

void Harness::down(float x, float y) {
    stage_->touchInCanvas(eng::TouchPhase::Down, {x, y});
    frames(1);
}

void Harness::move(float x, float y) {
    stage_->touchInCanvas(eng::TouchPhase::Move, {x, y});
    frames(1);
}

void Harness::up(float x, float y) {
    stage_->touchInCanvas(eng::TouchPhase::Up, {x, y});
    frames(1);
}

// Four steps from x = 0 to 100 move to 25, 50, 75 and 100; with the press and the release that
// takes six frames. Fewer than one step counts as one.
void Harness::drag(eng::Vec2 from, eng::Vec2 to, int steps) {
    down(from.x, from.y);
    const int n = std::max(steps, 1);
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        move(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    }
    up(to.x, to.y);
}

void Harness::pressBack() {
    stage_->keyReleased(eng::KeyCode::Back);
    frames(1);
}

void Harness::advance(double seconds) {
    // Rounds to the nearest frame: 0.5 s runs 30 frames, 0.008 s none.
    frames(static_cast<int>(std::lround(seconds * 60)));
}

void Harness::frames(int count) {
    for (int i = 0; i < count; ++i) stage_->runFrame(kFrame);
}

eng::Node* Harness::find(const std::string& name) const {
    eng::Scene* s = scene();
    return s ? s->findByName(name) : nullptr;
}

std::vector<eng::Node*> Harness::findAll(const std::string& name) const {
    eng::Scene* s = scene();
    return s ? s->findAllByName(name) : std::vector<eng::Node*>{};
}

const std::vector<eng::TraceEvent>& Harness::trace() const {
    return eng::Trace::shared().events();
}

std::vector<std::string> Harness::logLines() const {
    std::vector<std::string> lines;
    for (const auto& e : trace())
        if (isLogKind(e.kind)) lines.push_back(e.text);
    return lines;
}

bool Harness::logged(const std::string& line) const {
    return countLogged(line) > 0;
}

// The whole text must be equal; part of a line does not count.
int Harness::countLogged(const std::string& line) const {
    const auto& events = trace();
    return static_cast<int>(std::count_if(
        events.begin(), events.end(), [&](const auto& e) { return isLogKind(e.kind) && e.text == line; }));
}

void Harness::clearTrace() {
    eng::Trace::shared().clear();
}

}  // namespace test
