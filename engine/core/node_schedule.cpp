#include <algorithm>

#include "engine/actions/action.h"
#include "engine/core/frame_clock.h"
#include "engine/core/node.h"
#include "engine/core/node_clocks.h"

namespace eng {

Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) return nullptr;
    Action* raw = action.get();
    raw->startWithTarget(this);
    actions_.push_back(std::make_unique<Running>(Running{std::move(action), currentFrame()}));
    noteClocks();
    return raw;
}

void Node::stopAllActions() {
    for (auto& r : actions_) r->stopped = true;
    discardStopped();
}

void Node::stopAction(Action* action) {
    for (auto& r : actions_)
        if (r->action.get() == action) r->stopped = true;
    discardStopped();
}

std::size_t Node::numberOfRunningActions() const {
    return static_cast<std::size_t>(
        std::count_if(actions_.begin(), actions_.end(), [](const auto& r) { return !r->stopped; }));
}

void Node::scheduleOnce(const std::string& key, float delay, std::function<void(float)> fn) {
    for (auto& t : timers_) {
        if (t->stopped || t->key != key) continue;
        if (t->once) {
            t->delay = delay;
            return;
        }
        t->stopped = true;
    }
    timers_.push_back(
        std::make_unique<Timer>(Timer{key, delay, 0, true, currentFrame(), false, std::move(fn)}));
    discardStopped();
}

void Node::schedule(const std::string& key, std::function<void(float)> fn) {
    for (auto& t : timers_)
        if (!t->stopped && t->key == key) t->stopped = true;
    timers_.push_back(std::make_unique<Timer>(Timer{key, 0, 0, false, currentFrame(), false, std::move(fn)}));
    discardStopped();
}

void Node::unschedule(const std::string& key) {
    for (auto& t : timers_)
        if (t->key == key) t->stopped = true;
    discardStopped();
}

void Node::unscheduleAll() {
    for (auto& t : timers_) t->stopped = true;
    discardStopped();
}

bool Node::isScheduled(const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return !t->stopped && t->key == key; });
}

bool Node::hasActionsOrTimers() const {
    return numberOfRunningActions() > 0 ||
           std::any_of(timers_.begin(), timers_.end(), [](const auto& t) { return !t->stopped; });
}

void Node::restartClocks() {
    const std::uint64_t now = currentFrame();
    for (auto& r : actions_) r->startFrame = std::max(r->startFrame, now);
    for (auto& t : timers_) t->startFrame = std::max(t->startFrame, now);
}

void Node::discardStopped() {
    if (!stepping_) {
        std::erase_if(actions_, [](const auto& r) { return r->stopped; });
        std::erase_if(timers_, [](const auto& t) { return t->stopped; });
    }
    noteClocks();
}

void Node::noteClocks() {
    const bool holds = !actions_.empty() || !timers_.empty();
    if (holds == holdsClocks_) return;
    holdsClocks_ = holds;
    addToTreeCounts(holds ? 1 : -1);
}

void Node::addToTreeCounts(std::ptrdiff_t delta) {
    for (Node* n = this; n; n = n->parent_) n->busyInTree_ += static_cast<std::size_t>(delta);
}

void Node::stepActions(float dt, std::uint64_t frame) {
    if (!running_ || actions_.empty()) return;
    stepping_ = true;
    // By index: an action may start others on this node while it runs.
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        Running& r = *actions_[i];
        if (r.stopped || r.startFrame >= frame) continue;
        r.action->step(dt);
        if (r.action->isDone()) r.stopped = true;
        if (!running_) break;
    }
    stepping_ = false;
    discardStopped();
}

void Node::stepTimers(float dt, std::uint64_t frame) {
    if (!running_ || timers_.empty()) return;
    stepping_ = true;
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Timer& t = *timers_[i];
        if (t.stopped || t.startFrame >= frame) continue;
        t.elapsed += dt;
        if (!t.once) {
            t.fn(dt);
        } else if (t.elapsed + kTimeTolerance >= t.delay) {
            // Marked first, so the callback can schedule the same key afresh.
            t.stopped = true;
            t.fn(static_cast<float>(t.elapsed));
        }
        if (!running_) break;
    }
    stepping_ = false;
    discardStopped();
}

}  // namespace eng
