#include "desktop/session.h"
#include "desktop/echo.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <random>

#include "desktop/asset_folder.h"
#include "desktop/engine_demo.h"
#include "desktop/pictures_folder.h"
#include "desktop/screens.h"
#include "desktop/stop_signals.h"
#include "engine/core/language_code.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/trace.h"
#include "engine/platform/sdl/sdl_audio.h"
#include "engine/platform/sdl/sdl_offscreen.h"
#include "engine/platform/sdl/sdl_stage.h"
#include "engine/platform/sdl/sdl_system.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/stage/application.h"
#include "engine/stage/dump.h"
#include "engine/stage/stage.h"
#include "engine/stage/view.h"
#include "engine/storage/key_value_store.h"
#include "game/activities/common/hint_hand.h"
#include "game/app/start_hook.h"

namespace fs = std::filesystem;

namespace desktop {

namespace {

constexpr eng::Color4B kClear{0, 0, 0, 255};
// Two keep a screen's images decoding on a small phone-sized machine without starving the frame loop.
constexpr int kDecoderThreads = 2;

std::string deviceLanguage(const Options& o) {
    if (!o.language.empty()) return o.language;
    for (const char* variable : {"LC_ALL", "LANG"})
        if (const char* value = std::getenv(variable))
            if (std::string l = eng::languageCode(value); !l.empty()) return l;
    for (const std::string& l : eng::sdlPreferredLanguages())
        if (std::string code = eng::languageCode(l); !code.empty()) return code;
    return "en";
}

}  // namespace

Session::Session(Options options) : options_(std::move(options)) {}

Session::~Session() {
    finishRecording();
    game_.reset();
    if (traceListener_) eng::Trace::shared().removeListener(traceListener_);
    if (problemSink_) eng::removeLogSink(problemSink_);
    if (statsListener_) eng::Trace::shared().removeListener(statsListener_);
}

bool Session::open(bool headless) {
    // Without its files the game would play on blank screens: nothing is started or written.
    std::string problem;
    const std::string assets = findAssets(options_.assets, eng::sdlBasePath(), problem);
    if (assets.empty()) {
        std::cerr << "quillora: " << problem << "\n";
        return false;
    }
    tellProblems();
    if (!openTrace(headless)) return false;
    if (options_.stats) countFrames();
    eng::Assets::setRoot(assets);
    // A seed from the system is still known, so a recording can name it.
    seed_ = options_.seed ? *options_.seed
                          : (std::uint64_t(std::random_device{}()) << 32) | std::random_device{}();
    eng::Random::shared().seed(seed_);
    hint::enabled = options_.hints;

    eng::SdlRenderer* renderer = openSurface(headless);
    if (!renderer) return false;
    // Sound is not needed to show the first frame: its library and device open once it is up.
    audio_ = std::make_unique<eng::SdlAudio>(eng::SdlAudio::Start::Later);
    makeHost();
    openStore(headless);
    // The desktop draws itself (window every frame, headless only for screenshots).
    game_ = std::make_unique<eng::SdlStage>(
        *renderer, eng::StageWiring{*audio_, *host_, *store_, deviceLanguage(options_), nullptr,
                                    window_ ? renderer : nullptr});
    // In a window a screen's images decode while the one before it still plays, and a screen left lets
    // its images go; headless runs decode them as they are asked for, so a run and its trace are the
    // same every time, and keep those of the screens just left.
    if (window_) game_->decodeInBackground(kDecoderThreads);
    stage().setFrameEndListener([this](double update) { endOfFrame(update); });
    // Headless, the game makes its own view; a window's view is the window's size, showing the canvas as
    // the window draws it.
    if (window_)
        stage().setView(std::make_unique<eng::View>("quillora", window_->size(), window_->renderer().fit()));
    return openRecording();
}

void Session::tellProblems() {
    eng::setLogToStderr(options_.verbose);
    // A damaged file, a saved game that cannot be written: the player is told without asking for
    // --verbose (which mirrors every line itself).
    if (!options_.verbose)
        problemSink_ = eng::addLogSink([](eng::LogLevel level, const std::string& line) {
            if (level != eng::LogLevel::Debug) std::cerr << "quillora: " << line << "\n";
        });
}

bool Session::openTrace(bool headless) {
    // The built-in visit writes its screenshots to its folder, and keeps its trace beside them.
    if (headless && options_.script.empty() && options_.monkeySeconds <= 0) {
        std::error_code ec;
        fs::create_directories(options_.outDir, ec);
        if (ec) {
            std::cerr << "quillora: cannot make the folder for the demo's screenshots "
                      << fullPath(options_.outDir) << " (" << ec.message()
                      << "); choose another with --out\n";
            return false;
        }
        if (options_.trace.empty()) options_.trace = (fs::path(options_.outDir) / "trace.jsonl").string();
    }
    if (options_.trace.empty()) return true;
    if (!traceFile_.open(options_.trace)) {
        std::cerr << "quillora: cannot write the trace file " << fullPath(options_.trace) << " ("
                  << std::strerror(errno) << ")\n";
        return false;
    }
    traceListener_ = eng::Trace::shared().addListener(
        [this](const eng::TraceEvent& e) { traceFile_.append(eng::Trace::toJson(e)); });
    return true;
}

void Session::countFrames() {
    stats_ = std::make_unique<FrameStats>();
    // Scene lines read "run X", "replace X", "transition Kind X" or "arrive X": X is the screen.
    statsListener_ = eng::Trace::shared().addListener([this](const eng::TraceEvent& e) {
        if (e.kind != "scene") return;
        const auto space = e.text.rfind(' ');
        const bool moving = e.text.rfind("transition ", 0) == 0;
        stats_->setScreen((moving ? "to " : "") + e.text.substr(space + 1));
    });
}

eng::SdlRenderer* Session::openSurface(bool headless) {
    // Headless runs are for tests and demos: never play sound aloud.
    if (headless) setenv("SDL_AUDIODRIVER", "dummy", 1);
    sdl_ = std::make_unique<eng::SdlSystem>();
    // The game creates its application and states its context attributes before the surface exists.
    if (!options_.engineDemo) {
        quillora_android_app_init(nullptr);
        if (!eng::Application::instance()) {
            std::cerr << "quillora: the game did not create its application\n";
            return nullptr;
        }
        eng::Application::instance()->initGLContextAttrs();
    }
    eng::SdlRenderer* renderer = nullptr;
    if (headless) {
        offscreen_ = eng::SdlOffscreen::create();
        if (offscreen_) renderer = &offscreen_->renderer();
    } else {
        window_ = eng::SdlWindow::open("Quillora");
        if (window_) renderer = &window_->renderer();
    }
    if (!renderer)
        std::cerr << "quillora: cannot " << (headless ? "draw off-screen" : "open the window")
                  << (options_.verbose ? " (see the log above)" : " (--verbose tells why)")
                  << (headless ? "" : "; --headless runs without one") << "\n";
    return renderer;
}

void Session::makeHost() {
    host_ = std::make_unique<DesktopHost>(
        DesktopHost::Hooks{[this] { return askToLeave(); },
                           [this] { stage().end(); },
                           [](const std::string& url) { return eng::sdlOpenUrl(url); },
                           [this](const std::string& question) { return askGrownUp(question); },
                           {}},
        DesktopHost::Links{options_.rateLink, options_.shareLink, options_.moreGamesLink});
}

void Session::openStore(bool headless) {
    // The built-in visit chooses a language and presses rate-us: played on the player's own store it
    // would change their language and unlock their game, so it plays on a store of its own, in the
    // window as headless (and the window's play after it, too). A replayed session and the random
    // player, too, play on a store of their own.
    const bool ownStore = options_.demo || (headless && options_.script.empty()) || options_.startEntries;
    const fs::path dataDir = !options_.dataDir.empty() ? fs::path(options_.dataDir)
                             : ownStore                ? fs::path()
                                                       : fs::path(eng::sdlPrefPath("Quillora", "quillora"));
    store_ = !dataDir.empty()        ? eng::KeyValueStore::open((dataDir / "quillora.db").string())
             : options_.startEntries ? eng::KeyValueStore::inMemory(*options_.startEntries)
                                     : eng::KeyValueStore::inMemory();
    // The store has said what is wrong, and that it keeps the game in memory: this says what to do.
    if (!dataDir.empty() && !store_->isPersistent())
        std::cerr << "quillora: to keep the saved game, give --data-dir a folder this user can write\n";
    // A replay given a folder of its own starts from the recorded entries all the same.
    if (!dataDir.empty() && options_.startEntries)
        for (const auto& [key, value] : *options_.startEntries) store_->setInteger(key, value);
}

bool Session::openRecording() {
    if (options_.record.empty()) return true;
    std::string why;
    recorder_ = Recorder::open(
        options_.record, {seed_, stage().services().deviceLanguage, options_.screen, store_->entries()}, why);
    if (!recorder_) {
        std::cerr << "quillora: cannot write the recording " << fullPath(options_.record) << " (" << why
                  << ")\n";
        return false;
    }
    recorder_->attach(stage());
    return true;
}

eng::Stage& Session::stage() {
    return game_->stage();
}

void Session::finishRecording() {
    if (!recorder_) return;
    recorder_->finish();
    recordFailure_ = recorder_->failure();
    recorder_.reset();
}

std::string Session::outputProblem() {
    traceFile_.flush();
    if (const std::string why = traceFile_.failure(); !why.empty())
        return "cannot write the trace file " + fullPath(options_.trace) + " (" + why + ")";
    if (!recordFailure_.empty())
        return "cannot write the recording " + fullPath(options_.record) + " (" + recordFailure_ + ")";
    return {};
}

bool Session::start() {
    if (options_.engineDemo) {
        stage().runWithScene(createEngineDemoScene());
        return true;
    }
    if (!eng::Application::instance()->applicationDidFinishLaunching()) return false;
    // The launch has run its first scene; the chosen screen takes its place before the first frame.
    if (!options_.screen.empty()) stage().replaceScene(createFirstScreen(options_.screen));
    return true;
}

std::size_t Session::keptAssetBytes() const {
    return (game_ ? game_->textures().bytes() : 0) + (audio_ ? audio_->keptBytes() : 0);
}

// A message box holds the frame until a person answers: --stats counts that time apart.
template <typename Ask>
auto Session::awaitingAnswer(Ask ask) -> decltype(ask()) {
    const auto start = std::chrono::steady_clock::now();
    auto answer = ask();
    if (stats_)
        stats_->answerAwaited(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return answer;
}

bool Session::askToLeave() {
    if (!window_) return options_.exitAnswer == ExitAnswer::Leave;
    return awaitingAnswer([] {
        return eng::sdlAsk("Quillora", "Do you want to leave the game?", "Leave", "Stay", stopRequested);
    });
}

// Headless there is no one to answer, so no link leaves a headless run.
std::optional<std::string> Session::askGrownUp(const std::string& question) {
    if (!window_) return std::nullopt;
    return awaitingAnswer([&] { return eng::sdlAskDigits("Quillora", question, 3, stopRequested); });
}

void Session::enterBackground() {
    if (eng::Application* app = options_.engineDemo ? nullptr : eng::Application::instance())
        app->applicationDidEnterBackground();
    else
        stage().stopAnimation();
    // No frame ends while the game is in the background.
    traceFile_.flush();
}

void Session::enterForeground() {
    if (eng::Application* app = options_.engineDemo ? nullptr : eng::Application::instance())
        app->applicationWillEnterForeground();
    else
        stage().startAnimation();
}

void Session::frameStarting() {
    if (stats_) stats_->frameStarting();
}

void Session::spareTimeUsed(std::chrono::steady_clock::time_point until) {
    if (!stats_) return;
    const int uploads = game_->imageSource()->takeUploads();
    const double late = std::chrono::duration<double>(std::chrono::steady_clock::now() - until).count();
    if (uploads > 0) stats_->spareTimeUploads(uploads, late);
}

void Session::endOfFrame(double updateSeconds) {
    traceFile_.flush();
    if (stats_) {
        stats_->texturesUploaded(game_->imageSource()->takeUploads());
        const eng::SdlTextures::Asked asked = game_->imageSource()->takeAsked();
        stats_->imagesAsked(asked.files, asked.prefetched);
        stats_->frameUpdated(updateSeconds);
        stats_->frameWaiting(stage().isWaitingForImages());
    }
    // A frame still waiting for its images has not ended yet.
    if (options_.maxFrames && stage().frameCount() >= options_.maxFrames && !stage().isWaitingForImages()) {
        stage().end();
        return;
    }
    startAfterFirstFrame();
}

void Session::startAfterFirstFrame() {
    if (lateStarts_ == kLateStarts) return;
    // A window's first frame is the first it shows (before it, frames wait for the first screen's
    // images); headless, the first played (a second could not begin before it was).
    if (window_ ? !frameShown_ : stage().frameCount() < 2) return;
    // One a frame, so that none lengthens another's frame: sound, then the window's shaders for the
    // kinds of drawing its first frames did not need (before the first transition needs them), then
    // the window's icon (decoded from its PNG), which the first frame does not show.
    switch (lateStarts_++) {
        case 0:
            audio_->start();
            break;
        case 1:
            if (window_) window_->renderer().warmUp();
            break;
        default:
            if (window_) window_->setIcon(eng::Assets::path("Play-Button.png"));
    }
}

void Session::drawInto(eng::SdlRenderer& r) {
    const auto start = std::chrono::steady_clock::now();
    r.beginFrame(kClear);
    if (eng::Scene* scene = stage().runningScene()) eng::drawTree(*scene, r);
    const auto present = std::chrono::steady_clock::now();
    r.endFrame();
    if (stats_) {
        const auto end = std::chrono::steady_clock::now();
        stats_->frameDrawn(std::chrono::duration<double>(end - start).count(), r.drawCalls(),
                           std::chrono::duration<double>(end - present).count());
    }
}

std::string Session::statsReport() const {
    return stats_ ? stats_->report() : std::string();
}

void Session::draw() {
    // A frame waiting for its images leaves the window's last picture up.
    if (!stage().isDrawable()) return;
    drawInto(window_ ? window_->renderer() : offscreen_->renderer());
    frameShown_ = true;
    if (pictureWanted_) {
        pictureWanted_ = false;
        savePicture();
    }
}

bool Session::shot(const std::string& file) {
    // Textures belong to the renderer they were made for: screenshots exist only headless.
    if (!offscreen_) return false;
    drawInto(offscreen_->renderer());
    const fs::path parent = fs::path(file).parent_path();
    std::error_code ec;
    if (!parent.empty()) fs::create_directories(parent, ec);
    return offscreen_->savePng(file);
}

std::string Session::savePicture() {
    if (!window_) return {};
    if (!frameShown_ || !stage().isDrawable()) {
        pictureWanted_ = true;
        return {};
    }
    const fs::path folder = picturesFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = newPictureFile(folder, std::time(nullptr));
    eng::SdlRenderer& r = window_->renderer();
    r.beginFrame(kClear);
    if (eng::Scene* scene = stage().runningScene()) eng::drawTree(*scene, r);
    const bool saved = r.savePng(file.string());
    r.endFrame();
    if (!saved) {
        std::cerr << "quillora: cannot save the picture in " << folder.string()
                  << (ec ? " (" + ec.message() + ")" : std::string()) << "; see the log with --verbose\n";
        return {};
    }
    stage().audio().playEffect("camera.mp3", false, 1, 0, 1);
    eng::log("quillora: the picture is saved as %s", file.c_str());
    std::cout << "quillora: the picture is saved as " << file.string() << "\n" << std::flush;
    return file.string();
}

bool Session::dump(const std::string& file) {
    // A program driving the game reads the trace after each look.
    traceFile_.flush();
    eng::Scene* scene = stage().runningScene();
    const std::string json = scene ? eng::dumpTree(*scene) : std::string("null");
    if (file == "-") {
        if (standardOutputClosed()) return false;
        std::cout << json << '\n' << std::flush;
        return bool(std::cout);
    }
    std::ofstream out(file, std::ios::trunc);
    out << json << '\n';
    return bool(out);
}

}  // namespace desktop
