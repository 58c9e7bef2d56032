/*
 * Keeps a transition's clock and its two scenes, and builds the transitions of each kind. begin
 * takes the outgoing scene and enters the incoming one, advance adds up frame time, and once
 * finished is true takeIncoming gives the new scene away. progress turns the same clock into the
 * fraction that drawing uses.
 */
#include "engine/stage/transitions.h"

#include <algorithm>

#include "engine/core/frame_clock.h"

namespace eng {

TransitionScene::TransitionScene(Kind kind, float duration, std::unique_ptr<Scene> incoming)
    : kind_(kind), duration_(duration), incoming_(std::move(incoming)) {}

float TransitionScene::progress() const {
    // A zero duration would divide by zero below, so it counts as complete.
    if (duration_ <= 0) return 1;
    return static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
}

void TransitionScene::begin(std::unique_ptr<Scene> outgoing) {
    outgoing_ = std::move(outgoing);
    elapsed_ = 0;
    // Entered at the start rather than the end, since the incoming scene already runs during the
    // transition.
    if (incoming_) incoming_->onEnter();
}

void TransitionScene::advance(float dt) {
    elapsed_ += dt;
}

bool TransitionScene::finished() const {
    // Summed frame steps can land just short of duration_; the tolerance spares an extra frame for
    // that.
    return elapsed_ + kTimeTolerance >= duration_;
}

std::unique_ptr<Scene> TransitionScene::takeIncoming() {
    // Leaves incoming_ null, so a second call returns null.
    return std::move(incoming_);
}

namespace {

std::unique_ptr<TransitionScene> makeTransition(TransitionScene::Kind kind, float duration,
                                                std::unique_ptr<Scene> scene) {
    // Nothing to hand over to: the caller's replaceScene then ignores the request.
    if (!scene) return nullptr;
    return make<TransitionScene>(kind, duration, std::move(scene));
}

}  // namespace

std::unique_ptr<TransitionScene> moveInLeft(float duration, std::unique_ptr<Scene> scene) {
    return makeTransition(TransitionScene::Kind::MoveInLeft, duration, std::move(scene));
}

std::unique_ptr<TransitionScene> moveInRight(float duration, std::unique_ptr<Scene> scene) {
    return makeTransition(TransitionScene::Kind::MoveInRight, duration, std::move(scene));
}

std::unique_ptr<TransitionScene> progressVertical(float duration, std::unique_ptr<Scene> scene) {
    return makeTransition(TransitionScene::Kind::ProgressVertical, duration, std::move(scene));
}

std::unique_ptr<TransitionScene> progressHorizontal(float duration, std::unique_ptr<Scene> scene) {
    return makeTransition(TransitionScene::Kind::ProgressHorizontal, duration, std::move(scene));
}

std::unique_ptr<TransitionScene> pageTurnBackward(float duration, std::unique_ptr<Scene> scene) {
    return makeTransition(TransitionScene::Kind::PageTurnBackward, duration, std::move(scene));
}

}  // namespace eng
