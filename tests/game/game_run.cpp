/*
 * Runs the whole application on a headless harness with a temporary data folder of its own.
 * Launching resets the game state and replaces the application; restarting also swaps the harness
 * but keeps the folder, which is removed only on destruction.
 */
#include "tests/game/game_run.h"

#include <stdlib.h>

#include <stdexcept>

#include "engine/stage/application.h"
#include "game/app/game_state.h"
#include "game/app/start_hook.h"

namespace test {

namespace {

std::filesystem::path makeDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillora-run-XXXXXX").string();
    // mkdtemp writes the unique suffix over the X's in place, so pattern then holds the path of
    // the created folder.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a data folder");
    return pattern;
}

std::unique_ptr<Harness> newHarness(const std::string& language, const std::filesystem::path& dataDir) {
    Harness::Options options;
    options.deviceLanguage = language;
    options.dataDir = dataDir;
    return std::make_unique<Harness>(options);
}

}  // namespace

GameRun::GameRun() : GameRun(Options{}) {}

GameRun::GameRun(Options options)
    : options_(std::move(options)),
      dataDir_(makeDataDir()),
      harness_(newHarness(options_.deviceLanguage, dataDir_)) {
    if (options_.launch) launch();
}

GameRun::~GameRun() {
    harness_.reset();
    discardGameApplication();
    // With an error_code a failed removal is dropped instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

void GameRun::launch() {
    resetGameState();
    discardGameApplication();
    quillora_android_app_init(nullptr);
    eng::Application* app = eng::Application::instance();
    app->initGLContextAttrs();
    app->applicationDidFinishLaunching();
}

void GameRun::restart() {
    // Assignment alone would build the new harness while the old one still existed on the same
    // folder.
    harness_.reset();
    harness_ = newHarness(options_.deviceLanguage, dataDir_);
    launch();
}

void GameRun::background() {
    eng::Application::instance()->applicationDidEnterBackground();
}

void GameRun::foreground() {
    eng::Application::instance()->applicationWillEnterForeground();
}

}  // namespace test
