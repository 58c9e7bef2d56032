/*
 * Shows a list of textures on a sprite one after another, setting a texture only when the frame
 * index changes.
 */
#include <algorithm>
#include <cmath>

#include "engine/actions/actions.h"
#include "engine/core/frame_clock.h"
#include "engine/core/sprite.h"

namespace eng {

Animate::Animate(std::vector<std::string> frames, float delayPerFrame)
    : ActionInterval(static_cast<float>(frames.size()) * delayPerFrame),
      frames_(std::move(frames)),
      delay_(delayPerFrame) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No index equals -1, so a rerun sets its first frame again.
    shown_ = -1;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || frames_.empty()) return;
    const int last = static_cast<int>(frames_.size()) - 1;
    int index = last;
    // With delay 0.1, 0.2999999 s plus the tolerance gives index 3 rather than 2.
    if (t < 1 && delay_ > 0)
        index =
            std::min(last, static_cast<int>(std::floor((double{t} * duration_ + kTimeTolerance) / delay_)));
    if (index == shown_) return;
    shown_ = index;
    sprite->setTexture(frames_[static_cast<std::size_t>(index)]);
}

}  // namespace eng
