#include "web/web_game.h"

#include <GLES2/gl2.h>
#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <random>
#include <sstream>

#include "desktop/screens.h"
#include "desktop/script.h"
#include "desktop/script_runner.h"
#include "engine/core/language_code.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/trace.h"
#include "engine/input/input_trace.h"
#include "engine/platform/sdl/sdl_audio.h"
#include "engine/platform/sdl/sdl_stage.h"
#include "engine/platform/sdl/sdl_system.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/stage/application.h"
#include "engine/stage/dump.h"
#include "engine/stage/stage.h"
#include "engine/stage/view.h"
#include "engine/storage/key_value_store.h"
#include "game/app/start_hook.h"
#include "web/page.h"

namespace web {

namespace {

constexpr eng::Color4B kClear{0, 0, 0, 255};
// A frame never advances the game by more than this, however long the tab slept.
constexpr double kMaxDt = 0.25;
// Where the page puts the asset data and mounts the browser's storage (web/shell.html).
constexpr const char* kAssetRoot = "/assets";
constexpr const char* kStoreFile = "/save/quillora.db";

std::string deviceLanguage() {
    if (std::string code = eng::languageCode(pageSetting("language")); !code.empty()) return code;
    for (const std::string& l : eng::sdlPreferredLanguages())
        if (std::string code = eng::languageCode(l); !code.empty()) return code;
    return "en";
}

}  // namespace

WebGame::WebGame() = default;

WebGame::~WebGame() {
    game_.reset();
    if (traceListener_) eng::Trace::shared().removeListener(traceListener_);
    if (logSink_) eng::removeLogSink(logSink_);
}

bool WebGame::open(bool scripted) {
    scripted_ = scripted;
    listen();
    eng::Assets::setRoot(kAssetRoot);
    const std::string seed = pageSetting("seed");
    eng::Random::shared().seed(!seed.empty()
                                   ? std::stoull(seed)
                                   : (std::uint64_t(std::random_device{}()) << 32) | std::random_device{}());
    if (!openCanvas()) return false;
    // Browsers keep a page silent until it is touched; the page starts the sound then.
    audio_ = std::make_unique<eng::SdlAudio>(eng::SdlAudio::Start::Later);
    makeHost();
    openStore();
    // The page draws each animation frame itself.
    game_ = std::make_unique<eng::SdlStage>(window_->renderer(),
                                            eng::StageWiring{*audio_, *host_, *store_, deviceLanguage()});
    stage().setFrameEndListener([this](double) { endOfFrame(); });
    stage().setView(std::make_unique<eng::View>("quillora", window_->size()));
    return launch();
}

void WebGame::listen() {
    // A broken image, a saved game that cannot be written: the console says so.
    logSink_ = eng::addLogSink([](eng::LogLevel level, const std::string& line) {
        if (level != eng::LogLevel::Debug) std::cerr << "quillora: " << line << "\n";
    });
    traceListener_ = eng::Trace::shared().addListener([this](const eng::TraceEvent& e) {
        trace_.push_back(eng::Trace::toJson(e));
        if (e.kind == "store" && e.text == "flush") storeFlushed_ = true;
    });
}

bool WebGame::openCanvas() {
    sdl_ = std::make_unique<eng::SdlSystem>();
    quillora_android_app_init(nullptr);
    if (!eng::Application::instance()) {
        std::cerr << "quillora: the game did not create its application\n";
        return false;
    }
    eng::Application::instance()->initGLContextAttrs();
    // The page's style sizes the canvas; the window follows it at the screen's density.
    window_ = eng::SdlWindow::open("Quillora");
    if (!window_) {
        std::cerr << "quillora: this browser cannot draw the game (WebGL is needed)\n";
        return false;
    }
    return true;
}

void WebGame::makeHost() {
    host_ = std::make_unique<desktop::DesktopHost>(
        desktop::DesktopHost::Hooks{// A page is not quit: the player stays.
                                    [] { return false; },
                                    [] {},
                                    [](const std::string& url) { return pageOpenLink(url); },
                                    {},
                                    {}},
        desktop::DesktopHost::Links{pageSetting("rate-link"), pageSetting("share-link"),
                                    pageSetting("more-games-link")});
    host_->setAskGrownUpLater([this](const std::string& question, desktop::DesktopHost::Answered answered) {
        // A question still open is closed by the new one.
        if (gateAnswered_) gateAnswered_(std::nullopt);
        gateAnswered_ = std::move(answered);
        pageAskGrownUp(question);
    });
}

void WebGame::openStore() {
    if (pageStorageAllowed()) {
        store_ = eng::KeyValueStore::open(kStoreFile);
        return;
    }
    std::cout << "quillora: this browser does not let the page keep the game (a private window?): "
                 "it plays on, and its progress lasts until the page is closed\n";
    store_ = eng::KeyValueStore::inMemory();
}

// The game's launch, then the screen the page asks for in place of the loading screen.
bool WebGame::launch() {
    if (!eng::Application::instance()->applicationDidFinishLaunching()) return false;
    const std::string screen = pageSetting("screen");
    if (screen.empty()) return true;
    if (!desktop::isFirstScreen(screen)) {
        std::cerr << "quillora: no screen \"" << screen << "\" (" << desktop::firstScreenNames() << ")\n";
        return false;
    }
    stage().replaceScene(desktop::createFirstScreen(screen));
    return true;
}

eng::Stage& WebGame::stage() {
    return game_->stage();
}

void WebGame::endOfFrame() {
    // Each flush reaches the browser's storage: a closed tab loses nothing that was flushed.
    if (storeFlushed_ && store_->isPersistent()) pageSaveStorage();
    storeFlushed_ = false;
}

void WebGame::draw() {
    eng::SdlRenderer& r = window_->renderer();
    r.beginFrame(kClear);
    if (eng::Scene* scene = stage().runningScene()) eng::drawTree(*scene, r);
    r.endFrame();
    if (!drawnOnce_) pageFirstFrame();
    drawnOnce_ = true;
}

void WebGame::frame(double now) {
    window_->pump(stage(), 0);
    if (stage().view()) stage().view()->setFrameSize(window_->size());
    const double dt = lastFrame_ < 0 ? 0 : std::min(kMaxDt, now - lastFrame_);
    lastFrame_ = now;
    if (!scripted_ && stage().isAnimating() && !stage().hasEnded()) stage().runFrame(float(dt));
    draw();
}

void WebGame::back() {
    eng::traceKey(eng::KeyCode::Back);
    stage().keyReleased(eng::KeyCode::Back);
}

void WebGame::startSound() {
    audio_->start();
}

void WebGame::grownUpAnswered(std::optional<std::string> entered) {
    auto answered = std::move(gateAnswered_);
    gateAnswered_ = nullptr;
    if (answered) answered(std::move(entered));
}

std::string WebGame::traceJson() const {
    std::string json = "[";
    for (std::size_t i = 0; i < trace_.size(); ++i) json += (i ? "," : "") + trace_[i];
    return json + "]";
}

std::string WebGame::storeJson() const {
    std::string json = "{";
    for (const auto& [key, value] : store_->entries())
        json += (json.size() > 1 ? "," : "") + eng::jsonString(key) + ":" + std::to_string(value);
    return json + "}";
}

std::string WebGame::play(const std::string& lines) {
    scripted_ = true;
    std::map<std::string, std::string> dumps;
    std::string error;
    std::vector<desktop::Command> commands;
    desktop::ScriptOrder order;
    std::istringstream in(lines);
    int number = 0;
    // Every line is checked before any runs, as the desktop program does with a file.
    for (std::string text; error.empty() && std::getline(in, text);) {
        ++number;
        desktop::ParsedLine parsed = desktop::parseScriptLine(text);
        if (parsed.error.empty() && parsed.command && parsed.command->isStart())
            parsed.error = "the page's settings say how the game starts (seed, language, screen)";
        if (parsed.error.empty() && parsed.command) parsed.error = order.next(*parsed.command);
        if (!parsed.error.empty()) error = "line " + std::to_string(number) + ": " + parsed.error;
        if (parsed.command) commands.push_back(*parsed.command);
    }
    // With the stats setting every frame is also drawn, and its update and its drawing (until the
    // browser has drawn it) are timed; the browser's clock counts in steps of 0.1 ms.
    std::string update, drawing;
    desktop::ScriptRunner::FrameStep step;
    if (!pageSetting("stats").empty())
        step = [&](float dt) {
            const double start = emscripten_get_now();
            stage().runFrame(dt);
            const double updated = emscripten_get_now();
            draw();
            // Reading a pixel back waits until the browser has really drawn the frame.
            unsigned char pixel[4];
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            const double drawn = emscripten_get_now();
            update += (update.empty() ? "" : ",") + std::to_string(updated - start);
            drawing += (drawing.empty() ? "" : ",") + std::to_string(drawn - updated);
        };
    if (error.empty()) {
        // A shot shows the frame on the canvas, where the page's test takes its picture.
        desktop::ScriptRunner runner(stage(),
                                     {[this](const std::string&) { return draw(), true; },
                                      [&](const std::string& name) {
                                          eng::Scene* scene = stage().runningScene();
                                          dumps[name] = scene ? eng::dumpTree(*scene) : "null";
                                          return true;
                                      }},
                                     step);
        for (const desktop::Command& c : commands) {
            if (stage().hasEnded() || !runner.run(c, error)) break;
        }
    }
    draw();
    std::string json = "{\"error\":" + eng::jsonString(error) + ",\"trace\":" + traceJson();
    if (step) json += ",\"updateMs\":[" + update + "],\"drawMs\":[" + drawing + "]";
    json += ",\"dumps\":{";
    bool first = true;
    for (const auto& [name, tree] : dumps) {
        json += (first ? "" : ",") + eng::jsonString(name) + ":" + tree;
        first = false;
    }
    return json + "}}";
}

}  // namespace web
