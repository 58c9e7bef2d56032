#pragma once

#include <memory>

#include "engine/actions/action.h"
#include "engine/core/node.h"

// Scales a node up to a scale over a duration but never makes it smaller. Of several running on one
// node the earliest leads and the later ones, which started from where it had got to, only follow;
// so the node reaches the scale exactly when the earliest ends, however many are started after it.
// (Plain scale-tos started every frame would each restart from a value short of the end and keep the
// node just below it for as long as they keep coming.)
class GrowTo : public eng::ActionInterval {
  public:
    GrowTo(float duration, float scale) : ActionInterval(duration), end_(scale) {}
    static std::unique_ptr<GrowTo> create(float duration, float scale) {
        return std::make_unique<GrowTo>(duration, scale);
    }
    void startWithTarget(eng::Node* target) override {
        ActionInterval::startWithTarget(target);
        start_ = target->scaleX();
    }
    void update(float t) override {
        const float scale = t == 1 ? end_ : start_ + (end_ - start_) * t;
        if (scale > target_->scaleX()) target_->setScale(scale);
    }
    std::unique_ptr<eng::FiniteTimeAction> clone() const override { return create(duration_, end_); }

  private:
    float start_ = 0, end_;
};
