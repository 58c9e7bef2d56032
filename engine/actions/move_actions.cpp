#include "engine/actions/actions.h"
#include "engine/core/node.h"

namespace eng {

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->position();
    finish_ = start_ + delta_;
    base_ = start_;
    last_ = start_;
}

// The node's position is this move's own progress on top of a base: where the node would be without
// this move. Whatever else moved the node since this move's last step (another move, the game) is
// added to the base, so moves stack and each one's last step adds the rest of its own delta. While
// nothing else has moved the node the base is still the start, and the last step lands on the exact
// end point rather than on a sum rounded in float.
void MoveBy::update(float t) {
    base_ += target_->position() - last_;
    const Vec2 next = t == 1 && base_ == start_ ? finish_ : base_ + delta_ * t;
    target_->setPosition(next);
    last_ = next;
}

void MoveTo::startWithTarget(Node* target) {
    delta_ = end_ - target->position();
    MoveBy::startWithTarget(target);
    finish_ = end_;
}

}  // namespace eng
