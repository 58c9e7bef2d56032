#pragma once

// The actions the game uses. Each has a create() returning std::unique_ptr.
//
// Position actions stack: each step a MoveTo or MoveBy adds its own change since its last step to the
// current position, so two moves running on one node add up. A MoveTo computes its delta from the
// position at its start. Scale, rotation and opacity actions set absolute values.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/action.h"
#include "engine/core/geometry.h"

namespace eng {

class MoveBy : public ActionInterval {
  public:
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    static std::unique_ptr<MoveBy> create(float duration, Vec2 delta) {
        return std::make_unique<MoveBy>(duration, delta);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<FiniteTimeAction> clone() const override { return create(duration_, delta_); }

  protected:
    Vec2 delta_;
    Vec2 start_, finish_;
    Vec2 base_;  // the node's position without this move's progress
    Vec2 last_;  // position this action set last
};

class MoveTo : public MoveBy {
  public:
    MoveTo(float duration, Vec2 target) : MoveBy(duration, {}), end_(target) {}
    static std::unique_ptr<MoveTo> create(float duration, Vec2 target) {
        return std::make_unique<MoveTo>(duration, target);
    }
    void startWithTarget(Node* target) override;
    std::unique_ptr<FiniteTimeAction> clone() const override { return create(duration_, end_); }

  private:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
  public:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
    static std::unique_ptr<ScaleTo> create(float duration, float s) {
        return std::make_unique<ScaleTo>(duration, s, s);
    }
    static std::unique_ptr<ScaleTo> create(float duration, float sx, float sy) {
        return std::make_unique<ScaleTo>(duration, sx, sy);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<FiniteTimeAction> clone() const override { return create(duration_, endX_, endY_); }

  private:
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

class RotateTo : public ActionInterval {
  public:
    RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}
    static std::unique_ptr<RotateTo> create(float duration, float degrees) {
        return std::make_unique<RotateTo>(duration, degrees);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<FiniteTimeAction> clone() const override { return create(duration_, end_); }

  private:
    float start_ = 0, end_;
};

class RotateBy : public ActionInterval {
  public:
    RotateBy(float duration, float degrees) : ActionInterval(duration), delta_(degrees) {}
    static std::unique_ptr<RotateBy> create(float duration, float degrees) {
        return std::make_unique<RotateBy>(duration, degrees);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<FiniteTimeAction> clone() const override { return create(duration_, delta_); }

  private:
    float start_ = 0, delta_;
};

class FadeTo : public ActionInterval {
  public:
    FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
    static std::unique_ptr<FadeTo> create(float duration, std::uint8_t opacity) {
        return std::make_unique<FadeTo>(duration, opacity);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<FiniteTimeAction> clone() const override { return create(duration_, end_); }

  private:
    std::uint8_t start_ = 255, end_;
};

class DelayTime : public ActionInterval {
  public:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    static std::unique_ptr<DelayTime> create(float duration) { return std::make_unique<DelayTime>(duration); }
    void update(float) override {}
    std::unique_ptr<FiniteTimeAction> clone() const override { return create(duration_); }
};

class Show : public ActionInstant {
  public:
    static std::unique_ptr<Show> create() { return std::make_unique<Show>(); }
    void execute() override;
    std::unique_ptr<FiniteTimeAction> clone() const override { return create(); }
};

class Hide : public ActionInstant {
  public:
    static std::unique_ptr<Hide> create() { return std::make_unique<Hide>(); }
    void execute() override;
    std::unique_ptr<FiniteTimeAction> clone() const override { return create(); }
};

class CallFunc : public ActionInstant {
  public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    static std::unique_ptr<CallFunc> create(std::function<void()> fn) {
        return std::make_unique<CallFunc>(std::move(fn));
    }
    void execute() override;
    std::unique_ptr<FiniteTimeAction> clone() const override { return create(fn_); }

  private:
    std::function<void()> fn_;
};

// Children back to back; leftover time of one child carries into the next.
class Sequence : public ActionInterval {
  public:
    explicit Sequence(std::vector<std::unique_ptr<FiniteTimeAction>> actions);
    static std::unique_ptr<Sequence> create(std::vector<std::unique_ptr<FiniteTimeAction>> actions) {
        return std::make_unique<Sequence>(std::move(actions));
    }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float) override {}
    std::unique_ptr<FiniteTimeAction> clone() const override;

  private:
    std::vector<std::unique_ptr<FiniteTimeAction>> actions_;
    std::size_t current_ = 0;
    bool done_ = false;
};

// sequence(a, b, c) builds a Sequence from unique_ptrs of any action type.
template <class... A>
std::unique_ptr<Sequence> sequence(std::unique_ptr<A>... actions) {
    std::vector<std::unique_ptr<FiniteTimeAction>> v;
    (v.push_back(std::move(actions)), ...);
    return Sequence::create(std::move(v));
}

// Restarts its inner action when it ends, carrying leftover time, so cycles do not drift. Never done.
class RepeatForever : public Action {
  public:
    explicit RepeatForever(std::unique_ptr<FiniteTimeAction> inner) : inner_(std::move(inner)) {}
    static std::unique_ptr<RepeatForever> create(std::unique_ptr<FiniteTimeAction> inner) {
        return std::make_unique<RepeatForever>(std::move(inner));
    }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }

  private:
    std::unique_ptr<FiniteTimeAction> inner_;
};

// Runs an interval action along an easing curve over the same duration. The curve may leave [0, 1]
// on the way (overshoot); it is 1 at the end, so the inner action still ends on its target.
class ActionEase : public ActionInterval {
  public:
    explicit ActionEase(std::unique_ptr<ActionInterval> inner);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    virtual float curve(float t) const = 0;
    std::unique_ptr<ActionInterval> cloneInner() const;

  private:
    std::unique_ptr<ActionInterval> inner_;
};

// Penner's back easing, s = 1.70158 (in-out uses s · 1.525), wrapped around an interval action.
class EaseBackOut : public ActionEase {
  public:
    using ActionEase::ActionEase;
    static std::unique_ptr<EaseBackOut> create(std::unique_ptr<ActionInterval> inner) {
        return std::make_unique<EaseBackOut>(std::move(inner));
    }
    static float ease(float t);
    std::unique_ptr<FiniteTimeAction> clone() const override { return create(cloneInner()); }

  protected:
    float curve(float t) const override { return ease(t); }
};

class EaseBackInOut : public ActionEase {
  public:
    using ActionEase::ActionEase;
    static std::unique_ptr<EaseBackInOut> create(std::unique_ptr<ActionInterval> inner) {
        return std::make_unique<EaseBackInOut>(std::move(inner));
    }
    static float ease(float t);
    std::unique_ptr<FiniteTimeAction> clone() const override { return create(cloneInner()); }

  protected:
    float curve(float t) const override { return ease(t); }
};

// Frame animation of a sprite: a list of image files, delay seconds per frame. The sprite's texture
// rectangle is kept (Sprite::setTexture).
class Animate : public ActionInterval {
  public:
    Animate(std::vector<std::string> frames, float delayPerFrame);
    static std::unique_ptr<Animate> create(std::vector<std::string> frames, float delayPerFrame) {
        return std::make_unique<Animate>(std::move(frames), delayPerFrame);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<FiniteTimeAction> clone() const override { return create(frames_, delay_); }

  private:
    std::vector<std::string> frames_;
    float delay_;
    int shown_ = -1;
};

}  // namespace eng
