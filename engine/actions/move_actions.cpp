#include "engine/actions/actions.h"
#include "engine/core/node.h"

namespace eng {

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    applied_ = {};
    start_ = target->position();
    finish_ = start_ + delta_;
    last_ = start_;
}

// While this is the only thing moving the node, the position is computed from the start, so the final
// step (t exactly 1) lands exactly on the end point; an eased t may pass 1 before that and overshoot.
// Once something else moves the node too, only this action's own change since its last step is added,
// so moves stack.
void MoveBy::update(float t) {
    const Vec2 want = delta_ * t;
    const Vec2 now = target_->position();
    Vec2 next;
    if (now == last_)
        next = t == 1 ? finish_ : start_ + want;
    else
        next = now + (want - applied_);
    applied_ = want;
    target_->setPosition(next);
    last_ = next;
}

void MoveTo::startWithTarget(Node* target) {
    delta_ = end_ - target->position();
    MoveBy::startWithTarget(target);
    finish_ = end_;
}

}  // namespace eng
