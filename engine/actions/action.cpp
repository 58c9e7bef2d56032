/*
 * Turns frame times into 0-to-1 progress for timed actions and fires instant ones once per start.
 */
#include "engine/actions/action.h"

#include <algorithm>

#include "engine/core/frame_clock.h"

namespace eng {

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // A zero duration ends here, before the division below.
    if (isDone()) {
        update(1.0f);
        return;
    }
    update(static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0)));
}

bool ActionInterval::isDone() const {
    return elapsed_ + kTimeTolerance >= duration_;
}

float ActionInterval::leftover() const {
    return static_cast<float>(elapsed_ - duration_);
}

void ActionInstant::step(float) {
    if (done_) return;
    // Set first, so stepping again from inside execute() does nothing.
    done_ = true;
    execute();
}

}  // namespace eng
