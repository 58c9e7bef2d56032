#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "desktop/script.h"

namespace eng {
class Stage;
enum class TouchPhase;
}  // namespace eng

namespace desktop {

// Plays script commands on a stage at the fixed headless step of 1/60 s (a recording's dt lines change
// it). Each input command queues its events and runs one frame so they are delivered, as a finger
// would; a recorded one (`at F …`) runs the frames up to F and is delivered in frame F, with whatever
// else that frame got. The start lines of a recording were applied before the run and do nothing.
class ScriptRunner {
  public:
    struct Outputs {
        std::function<bool(const std::string& file)> shot;
        std::function<bool(const std::string& file)> dump;
    };
    // Runs one frame of dt; by default the stage's frame, as fast as the machine allows. The window
    // gives its own, which also shows the frame and keeps to real time.
    using FrameStep = std::function<void(float dt)>;
    ScriptRunner(eng::Stage& stage, Outputs outputs, FrameStep step = {})
        : stage_(stage), outputs_(std::move(outputs)), step_(std::move(step)) {}

    // False (with error set) when a screenshot or dump could not be written.
    bool run(const Command& command, std::string& error);

  private:
    void frames(long count);
    void step();
    // Runs frames until the stage has run frame `last`; false when it already has gone further.
    bool framesUntil(std::uint64_t last, std::string& error);
    void touch(eng::TouchPhase phase, float x, float y);
    eng::Stage& stage_;
    Outputs outputs_;
    FrameStep step_;
    float dt_ = 1.0f / 60;
};

}  // namespace desktop
