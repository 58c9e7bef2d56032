#include <cmath>

#include "engine/actions/actions.h"
#include "engine/core/node.h"

namespace eng {

namespace {

// The final step (t exactly 1) lands on the target itself; eased curves may pass 1 on the way and
// then overshoot it.
float lerp(float from, float to, float t) {
    return t == 1 ? to : from + (to - from) * t;
}

}  // namespace

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
    target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

// Straight from the start angle to the given one, without taking the shorter way round.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->rotation();
}

void RotateTo::update(float t) {
    target_->setRotation(lerp(start_, end_, t));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->rotation();
}

void RotateBy::update(float t) {
    target_->setRotation(lerp(start_, start_ + delta_, t));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->opacity();
}

void FadeTo::update(float t) {
    const float value = lerp(start_, end_, t);
    target_->setOpacity(static_cast<std::uint8_t>(std::lround(std::fmin(255.0f, std::fmax(0.0f, value)))));
}

}  // namespace eng
