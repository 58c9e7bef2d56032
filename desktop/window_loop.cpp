#include <algorithm>
#include <chrono>
#include <functional>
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
// A frame waiting for its images looks for them again after this long, not a whole frame later: they
// come within milliseconds, and the game's clock waits meanwhile.
constexpr std::chrono::milliseconds kImagePoll{2};
// Of the time left before the next frame, this much is kept clear of the uploads of images decoded
// ahead (a late wake-up, the X server's share).
constexpr double kSpareMarginSeconds = 0.003;

// Until the next frame is due, images decoded ahead for a coming screen go on their textures.
void useSpareTime(Session& session, std::chrono::steady_clock::time_point next) {
    const double left = std::chrono::duration<double>(next - std::chrono::steady_clock::now()).count();
    session.stage().useSpareTime(left - kSpareMarginSeconds);
    session.spareTimeUsed(next);
}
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
        session.frameStarting();
        stage.runFrame(float(dt));
        session.draw();
        if (stage.isWaitingForImages()) {
            std::this_thread::sleep_for(kImagePoll);
            continue;
        }
        const auto next = now + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(stage.frameInterval()));
        useSpareTime(session, next);
        std::this_thread::sleep_until(next);
    }
    return endRun(session);
}

namespace {

// Plays scripted frames in the window: each advances the game by the script's step, as headless, and
// takes that long on screen. `play` gets the outputs (screenshots skipped: they are taken headless)
// and the frame step, and gives the exit code.
using WindowPlay = std::function<int(ScriptRunner::Outputs, ScriptRunner::FrameStep)>;
int playInWindow(Session& session, bool sayShotsSkipped, const WindowPlay& play) {
    using Clock = std::chrono::steady_clock;
    eng::Stage& stage = session.stage();
    eng::SdlWindow& window = *session.window();
    eng::log("quillora: the window is up (%.0fx%.0f)", double(window.size().width),
             double(window.size().height));
    auto next = Clock::now();
    // A frame left open for a screen's images is one step of the script all the same.
    auto step = [&](float dt) {
        do {
            const eng::WindowRequest r = window.pump(stage, 0);
            if (r.quit) stage.end();
            if (r.toggleFullscreen) window.toggleFullscreen();
            if (r.savePicture) session.savePicture();
            if (stage.view()) stage.view()->setFrameSize(window.size());
            session.frameStarting();
            stage.runFrame(dt);
            session.draw();
            if (stage.isWaitingForImages()) {
                std::this_thread::sleep_for(kImagePoll);
                next = Clock::now();
                continue;
            }
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt));
            useSpareTime(session, next);
            std::this_thread::sleep_until(next);
        } while (stage.isWaitingForImages() && !stage.hasEnded());
    };
    bool told = !sayShotsSkipped;
    auto skipShot = [&](const std::string& file) {
        if (!told)
            std::cerr << "quillora: in the window shot lines are skipped (" << file
                      << "); screenshots are taken with --headless\n";
        told = true;
        return true;
    };
    return play({skipShot, [&](const std::string& f) { return session.dump(f); }}, step);
}

}  // namespace

int runWindowScript(Session& session) {
    return playInWindow(session, true, [&](ScriptRunner::Outputs outputs, ScriptRunner::FrameStep step) {
        return runScript(session, std::move(outputs), std::move(step));
    });
}

int runWindowDemo(Session& session) {
    return playInWindow(session, false, [&](ScriptRunner::Outputs outputs, ScriptRunner::FrameStep step) {
        ScriptRunner runner(session.stage(), std::move(outputs), std::move(step));
        for (const VisitStop& stop : session.options().engineDemo ? engineDemoVisit() : gameVisit()) {
            if (session.stage().hasEnded() || stopRequested()) return endRun(session);
            if (!playVisitStop(session, runner, stop)) return kExitFailure;
        }
        // The visit over, the game is the person's to play on.
        return runWindow(session);
    });
}

}  // namespace desktop
