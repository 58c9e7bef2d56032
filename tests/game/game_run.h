#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/harness.h"

namespace test {

// The whole game on a headless stage, started as the desktop program starts it: the game state reset,
// the start hook, the context attributes, then launch finished (the loading screen runs). The data
// folder outlives restarts, so a restart sees what the last run stored.
class GameRun {
  public:
    struct Options {
        std::string deviceLanguage = "en";
        bool launch = true;  // false: only the stage exists; call launch() yourself
    };
    GameRun();
    explicit GameRun(Options options);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    Harness& harness() { return *harness_; }
    Harness* operator->() { return harness_.get(); }

    void launch();
    // A new process on the same data folder: a new stage and application, the globals at their start
    // values, the store reopened from its file; then launch.
    void restart();
    // What the platform does when the app is paused and resumed.
    void background();
    void foreground();

    const std::filesystem::path& dataDir() const { return dataDir_; }

  private:
    Options options_;
    std::filesystem::path dataDir_;
    std::unique_ptr<Harness> harness_;
};

}  // namespace test
