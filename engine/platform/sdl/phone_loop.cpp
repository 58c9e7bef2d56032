#include "engine/platform/sdl/phone_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/platform/sdl/sdl_window.h"
#include "engine/stage/application.h"
#include "engine/stage/stage.h"
#include "engine/stage/view.h"

namespace eng {

namespace {
// A frame never advances the game by more than this, however long the phone stalled.
constexpr double kMaxDt = 0.25;
// While the game is in the background the loop only waits for events, this long at a time.
constexpr int kIdleWaitMs = 100;
}  // namespace

double SteadyLoopClock::now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SteadyLoopClock::sleepUntil(double seconds) {
    const double wait = seconds - now();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void runPhoneLoop(SdlWindow& window, Stage& stage, Application& app, LoopClock& clock,
                  const std::function<void(const LoopTurn&)>& onTurn) {
    double last = clock.now();
    bool quit = false;
    while (!quit && !stage.hasEnded()) {
        window.pumpEach(stage, stage.isAnimating() ? 0 : kIdleWaitMs, [&](const WindowRequest& r) {
            quit |= r.quit;
            if (r.background) app.applicationDidEnterBackground();
            if (r.foreground) {
                app.applicationWillEnterForeground();
                // The time spent away is not game time.
                last = clock.now();
            }
        });
        if (stage.view()) stage.view()->setFrameSize(window.size());
        const bool frame = !quit && stage.isAnimating();
        const double now = frame ? clock.now() : last;
        if (frame) {
            stage.runFrame(float(std::min(kMaxDt, now - last)));
            last = now;
        }
        if (onTurn) onTurn({stage.frameCount(), stage.isAnimating()});
        if (frame) clock.sleepUntil(now + stage.frameInterval());
    }
}

}  // namespace eng
