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

EaseBackOut::EaseBackOut(std::unique_ptr<ActionInterval> inner)
    : ActionInterval(durationOf(inner)), inner_(std::move(inner)) {}

float EaseBackOut::ease(float t) {
    t -= 1;
    return t * t * ((kBack + 1) * t + kBack) + 1;
}

void EaseBackOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void EaseBackOut::update(float t) {
    if (inner_) inner_->update(ease(t));
}

std::unique_ptr<FiniteTimeAction> EaseBackOut::clone() const {
    auto copy = inner_ ? inner_->clone() : nullptr;
    auto* interval = dynamic_cast<ActionInterval*>(copy.get());
    if (interval) copy.release();
    return create(std::unique_ptr<ActionInterval>(interval));
}

EaseBackInOut::EaseBackInOut(std::unique_ptr<ActionInterval> inner)
    : ActionInterval(durationOf(inner)), inner_(std::move(inner)) {}

float EaseBackInOut::ease(float t) {
    t *= 2;
    if (t < 1) return t * t * ((kBackInOut + 1) * t - kBackInOut) / 2;
    t -= 2;
    return (t * t * ((kBackInOut + 1) * t + kBackInOut) + 2) / 2;
}

void EaseBackInOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void EaseBackInOut::update(float t) {
    if (inner_) inner_->update(ease(t));
}

std::unique_ptr<FiniteTimeAction> EaseBackInOut::clone() const {
    auto copy = inner_ ? inner_->clone() : nullptr;
    auto* interval = dynamic_cast<ActionInterval*>(copy.get());
    if (interval) copy.release();
    return create(std::unique_ptr<ActionInterval>(interval));
}

}  // namespace eng
