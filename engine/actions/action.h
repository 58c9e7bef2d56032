#pragma once

#include <memory>

namespace eng {

class Node;

// Base of every action. An action started in frame N is first stepped in frame N+1 with dt.
class Action {
  public:
    virtual ~Action() = default;
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop() {}
    Node* target() const { return target_; }
    void setTag(int t) { tag_ = t; }
    int tag() const { return tag_; }

  protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

// An action with a duration (instant actions have 0).
class FiniteTimeAction : public Action {
  public:
    explicit FiniteTimeAction(float duration) : duration_(duration) {}
    float duration() const { return duration_; }
    virtual std::unique_ptr<FiniteTimeAction> clone() const = 0;

  protected:
    float duration_;
};

// Interval action: elapsed time runs from 0 to the duration; update(t) gets t in [0, 1]. The final
// update sets the exact target value. Leftover time past the end is kept for sequences and repeats.
class ActionInterval : public FiniteTimeAction {
  public:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    virtual void update(float t) = 0;
    float elapsed() const { return static_cast<float>(elapsed_); }
    // Time beyond the duration in the last step (slightly negative when it ended within the tolerance).
    float leftover() const;

  protected:
    // Kept in double so long runs of 1/60 s steps add up without drift.
    double elapsed_ = 0;
};

// Instant action: runs once on its first step.
class ActionInstant : public FiniteTimeAction {
  public:
    ActionInstant() : FiniteTimeAction(0) {}
    void step(float dt) override;
    bool isDone() const override { return done_; }
    virtual void execute() = 0;
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        done_ = false;
    }

  private:
    bool done_ = false;
};

}  // namespace eng
