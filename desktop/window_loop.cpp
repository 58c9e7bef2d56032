#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "desktop/run_loops.h"
#include "desktop/session.h"
#include "desktop/stop_signals.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/stage/stage.h"
#include "engine/stage/view.h"

namespace desktop {

namespace {
// A frame never advances the game by more than this, however long the machine stalled.
constexpr double kMaxDt = 0.25;
// While the game is in the background the loop only waits for events, this long at a time.
constexpr int kIdleWaitMs = 100;
}  // namespace

int runWindow(Session& session) {
    using Clock = std::chrono::steady_clock;
    eng::Stage& stage = session.stage();
    eng::SdlWindow& window = *session.window();
    const eng::Size size = window.size();
    eng::log("quillora: the window is up (%.0fx%.0f)", double(size.width), double(size.height));
    auto last = Clock::now();
    // SDL also reports "restored" when a maximised window returns to its size; only a window that was
    // minimised comes back to the foreground.
    bool background = false;
    while (!stage.hasEnded() && !stopRequested()) {
        const eng::WindowRequest r = window.pump(stage, stage.isAnimating() ? 0 : kIdleWaitMs);
        if (r.quit) break;
        if (r.toggleFullscreen) window.toggleFullscreen();
        if (r.savePicture) session.savePicture();
        if (r.minimised && !background) {
            background = true;
            session.enterBackground();
        }
        if (r.restored && background) {
            background = false;
            session.enterForeground();
            last = Clock::now();
        }
        if (stage.view()) stage.view()->setFrameSize(window.size());
        if (!stage.isAnimating()) continue;

        const auto now = Clock::now();
        const double dt = std::min(kMaxDt, std::chrono::duration<double>(now - last).count());
        last = now;
        stage.runFrame(float(dt));
        session.draw();
        const auto next = now + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(stage.frameInterval()));
        std::this_thread::sleep_until(next);
    }
    return endRun(session);
}

int runWindowScript(Session& session) {
    using Clock = std::chrono::steady_clock;
    eng::Stage& stage = session.stage();
    eng::SdlWindow& window = *session.window();
    eng::log("quillora: the window is up (%.0fx%.0f)", double(window.size().width),
             double(window.size().height));
    // Each frame advances the game by the script's step, as headless, and takes that long on screen.
    auto next = Clock::now();
    auto step = [&](float dt) {
        const eng::WindowRequest r = window.pump(stage, 0);
        if (r.quit) stage.end();
        if (r.toggleFullscreen) window.toggleFullscreen();
        if (r.savePicture) session.savePicture();
        if (stage.view()) stage.view()->setFrameSize(window.size());
        stage.runFrame(dt);
        session.draw();
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt));
        std::this_thread::sleep_until(next);
    };
    bool told = false;
    auto skipShot = [&](const std::string& file) {
        if (!told)
            std::cerr << "quillora: in the window shot lines are skipped (" << file
                      << "); screenshots are taken with --headless\n";
        told = true;
        return true;
    };
    return runScript(session, {skipShot, [&](const std::string& f) { return session.dump(f); }}, step);
}

}  // namespace desktop
