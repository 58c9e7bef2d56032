#pragma once

#include <cstdint>
#include <functional>

namespace eng {

class Application;
class SdlWindow;
class Stage;

// What the phone's frame loop is paced by: the steady clock on a device; a test may give a clock that
// jumps straight to each frame's time.
class LoopClock {
  public:
    virtual ~LoopClock() = default;
    // Seconds since some fixed point.
    virtual double now() = 0;
    virtual void sleepUntil(double seconds) = 0;
};

class SteadyLoopClock : public LoopClock {
  public:
    double now() override;
    void sleepUntil(double seconds) override;
};

// One turn of the loop as seen from outside: the stage's frame count and whether its frame loop runs.
struct LoopTurn {
    std::uint64_t frame = 0;
    bool animating = false;
};

// The frame loop of the app on a phone, run on SDL's thread until SDL reports a quit (the activity is
// destroyed) or the game ends. Each turn hands the pending events to the stage in their order, the
// lifecycle ones straight to the application (will enter background: applicationDidEnterBackground;
// did enter foreground: applicationWillEnterForeground), then, while the frame loop runs, advances
// one frame by the time that has passed (at most 0.25 s) and draws it, paced at the stage's frame
// interval. While it is stopped the loop only waits for events. onTurn, when given, hears every turn.
void runPhoneLoop(SdlWindow& window, Stage& stage, Application& app, LoopClock& clock,
                  const std::function<void(const LoopTurn&)>& onTurn = {});

}  // namespace eng
