/*
 * Turns each command into touches, keys and frames on the stage. A command with a frame number
 * first brings the stage to the frame before it and leaves its input for the next frame run; one
 * without a number runs the frames it needs at once. Before each frame a stop request is looked
 * for, and a run it cuts short still counts as a success.
 */
#include "desktop/script_runner.h"
#include "desktop/echo.h"

#include <cmath>

#include "desktop/stop_signals.h"
#include "engine/input/input_trace.h"
#include "engine/stage/stage.h"

namespace desktop {

void ScriptRunner::step() {
    if (step_)
        step_(dt_);
    else
        stage_.runFrame(dt_);
}

void ScriptRunner::frames(long count) {
    for (long i = 0; i < count && !stage_.hasEnded(); ++i) {
        if (stopRequested()) {
            stage_.end();
            return;
        }
        step();
    }
}

bool ScriptRunner::framesUntil(std::uint64_t last, std::string& error) {
    // A stage already at `last` is in time: lines for frame 5 ask for 4, so several of them find
    // the count at 4, run nothing more and reach the game together in frame 5.
    if (stage_.frameCount() > last) {
        error = "frame " + std::to_string(last + 1) + " has passed: the run is at frame " +
                std::to_string(stage_.frameCount());
        return false;
    }
    // A stage whose frame loop stopped runs no frames: waiting for it would never end.
    while (stage_.frameCount() < last && !stage_.hasEnded() && stage_.isAnimating()) {
        if (stopRequested()) {
            stage_.end();
            return true;
        }
        step();
    }
    return true;
}

void ScriptRunner::touch(eng::TouchPhase phase, float x, float y) {
    eng::traceTouch(phase, {x, y});
    stage_.touchInCanvas(phase, {x, y});
    frames(1);
}

bool ScriptRunner::run(const Command& c, std::string& error) {
    using Kind = Command::Kind;
    using enum eng::TouchPhase;
    if (c.isStart()) return true;
    if (c.frame > 0) {
        if (!framesUntil(c.frame - 1, error)) return false;
        switch (c.kind) {
            case Kind::Down:
            case Kind::Move:
            case Kind::Up: {
                const eng::TouchPhase phase = c.kind == Kind::Down ? Down : c.kind == Kind::Move ? Move : Up;
                eng::traceTouch(phase, {c.x, c.y});
                stage_.touchInCanvas(phase, {c.x, c.y});
                break;
            }
            case Kind::KeyBack:
                eng::traceKey(eng::KeyCode::Back);
                stage_.keyReleased(eng::KeyCode::Back);
                break;
            case Kind::Until:
                return framesUntil(c.frame, error);
            case Kind::Dt:
                // The frames before this one have just run with the old step: `dt 10 0.05` leaves
                // frame 9 as it was, and frame 10 is the first of 0.05 s.
                dt_ = c.dt;
                break;
            default:
                break;
        }
        return true;
    }
    switch (c.kind) {
        case Kind::Tap:
            touch(Down, c.x, c.y);
            touch(Up, c.x, c.y);
            break;
        case Kind::Down:
            touch(Down, c.x, c.y);
            break;
        case Kind::Move:
            touch(Move, c.x, c.y);
            break;
        case Kind::Up:
            touch(Up, c.x, c.y);
            break;
        case Kind::Drag:
            touch(Down, c.x, c.y);
            for (int i = 1; i <= c.steps; ++i) {
                // Down has sent the start point, so the moves begin one part along: 4 steps from x
                // 0 to 100 give 25, 50, 75 and 100. With no steps the loop, and its division, is
                // passed over.
                const float t = float(i) / float(c.steps);
                touch(Move, c.x + (c.x2 - c.x) * t, c.y + (c.y2 - c.y) * t);
            }
            touch(Up, c.x2, c.y2);
            break;
        case Kind::KeyBack:
            eng::traceKey(eng::KeyCode::Back);
            stage_.keyReleased(eng::KeyCode::Back);
            frames(1);
            break;
        case Kind::Wait:
            // Rounded, not cut off: the float 1/60 lies slightly above a sixtieth, so 0.5 s comes
            // to just under 30 and would lose a frame.
            frames(std::lround(c.seconds / double(dt_)));
            break;
        case Kind::Shot:
            if (!outputs_.shot(c.name)) {
                error = "cannot write the screenshot " + fullPath(c.name);
                return false;
            }
            break;
        case Kind::Dump:
            if (!outputs_.dump(c.name)) {
                error = "cannot write the dump " + outputName(c.name);
                return false;
            }
            break;
        default:
            break;
    }
    return true;
}

}  // namespace desktop
