#include "engine/actions/actions.h"

namespace eng {

namespace {

float totalDuration(const std::vector<std::unique_ptr<FiniteTimeAction>>& actions) {
    float sum = 0;
    for (const auto& a : actions) sum += a->duration();
    return sum;
}

std::vector<std::unique_ptr<FiniteTimeAction>> withoutNulls(
    std::vector<std::unique_ptr<FiniteTimeAction>> v) {
    std::erase_if(v, [](const auto& a) { return !a; });
    return v;
}

// Time an action did not use in the step that finished it; instant actions use none.
float unusedTime(const FiniteTimeAction& action, float given) {
    const auto* interval = dynamic_cast<const ActionInterval*>(&action);
    return interval ? interval->leftover() : given;
}

}  // namespace

Sequence::Sequence(std::vector<std::unique_ptr<FiniteTimeAction>> actions)
    : ActionInterval(0), actions_(withoutNulls(std::move(actions))) {
    duration_ = totalDuration(actions_);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    done_ = actions_.empty();
    if (!done_) actions_[0]->startWithTarget(target);
}

void Sequence::step(float dt) {
    elapsed_ += dt;
    float remaining = dt;
    while (!done_) {
        FiniteTimeAction& action = *actions_[current_];
        action.step(remaining);
        if (!action.isDone()) return;
        remaining = unusedTime(action, remaining);
        if (++current_ == actions_.size()) {
            done_ = true;
            // What the last child left over is what the whole sequence leaves over.
            elapsed_ = static_cast<double>(duration_) + remaining;
            return;
        }
        actions_[current_]->startWithTarget(target_);
    }
}

bool Sequence::isDone() const {
    return done_;
}

std::unique_ptr<FiniteTimeAction> Sequence::clone() const {
    std::vector<std::unique_ptr<FiniteTimeAction>> copies;
    for (const auto& a : actions_) copies.push_back(a->clone());
    return create(std::move(copies));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!inner_) return;
    inner_->step(dt);
    float remaining = dt;
    while (inner_->isDone()) {
        remaining = unusedTime(*inner_, remaining);
        inner_->startWithTarget(target_);
        // A cycle that takes no time runs once a frame, not endlessly within one.
        if (inner_->duration() <= 0) return;
        inner_->step(remaining);
    }
}

}  // namespace eng
