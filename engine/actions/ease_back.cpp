#include "engine/actions/actions.h"

namespace eng {

namespace {

// Penner's overshoot constant (about 10 % overshoot); the in-out form scales it by 1.525.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float durationOf(const std::unique_ptr<ActionInterval>& inner) {
    return inner ? inner->duration() : 0;
}

}  // namespace

ActionEase::ActionEase(std::unique_ptr<ActionInterval> inner)
    : ActionInterval(durationOf(inner)), inner_(std::move(inner)) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::update(float t) {
    if (inner_) inner_->update(curve(t));
}

// Every interval action clones to an interval action of its own kind.
std::unique_ptr<ActionInterval> ActionEase::cloneInner() const {
    if (!inner_) return nullptr;
    std::unique_ptr<FiniteTimeAction> copy = inner_->clone();
    auto* interval = dynamic_cast<ActionInterval*>(copy.get());
    if (!interval) return nullptr;
    copy.release();
    return std::unique_ptr<ActionInterval>(interval);
}

float EaseBackOut::ease(float t) {
    t -= 1;
    return t * t * ((kBack + 1) * t + kBack) + 1;
}

float EaseBackInOut::ease(float t) {
    t *= 2;
    if (t < 1) return t * t * ((kBackInOut + 1) * t - kBackInOut) / 2;
    t -= 2;
    return (t * t * ((kBackInOut + 1) * t + kBackInOut) + 2) / 2;
}

}  // namespace eng
