#pragma once

#include <functional>
#include <string>

#include "desktop/script.h"

namespace eng {
class Stage;
enum class TouchPhase;
}  // namespace eng

namespace desktop {

// Plays script commands on a stage at the fixed headless step of 1/60 s. Each input command queues
// its events and runs one frame so they are delivered, as a finger would.
class ScriptRunner {
  public:
    struct Outputs {
        std::function<bool(const std::string& file)> shot;
        std::function<bool(const std::string& file)> dump;
    };
    ScriptRunner(eng::Stage& stage, Outputs outputs) : stage_(stage), outputs_(std::move(outputs)) {}

    // False (with error set) when a screenshot or dump could not be written.
    bool run(const Command& command, std::string& error);

  private:
    void frames(long count);
    void touch(eng::TouchPhase phase, float x, float y);
    eng::Stage& stage_;
    Outputs outputs_;
};

}  // namespace desktop
