#pragma once

#include <memory>

#include "engine/core/scene.h"

namespace eng {

class Renderer;
struct Texture;

// A scene that hands over from the outgoing to the incoming scene over its duration. It switches the
// dispatcher off at its start and on at its end. During it the incoming scene runs (its actions and
// timers advance) and the outgoing scene is frozen; at its end the incoming scene becomes the running
// scene and the outgoing one is destroyed.
class TransitionScene : public Scene {
  public:
    enum class Kind { MoveInLeft, MoveInRight, ProgressVertical, ProgressHorizontal, PageTurnBackward };

    TransitionScene(Kind kind, float duration, std::unique_ptr<Scene> incoming);
    const char* className() const override { return "TransitionScene"; }
    Kind kind() const { return kind_; }
    float duration() const { return duration_; }
    // 0 at the start, 1 at the end.
    float progress() const;
    Scene* incoming() const { return incoming_.get(); }
    Scene* outgoing() const { return outgoing_.get(); }

    // Pastes the outgoing scene, captured once, and draws the incoming one (transitions_draw.cpp).
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint8_t opacity) override;

    // Stage internals.
    // Draws the scene that will go out off-screen before the transition begins (the stage does it
    // while the incoming scene's images arrive), so the first frame only pastes it.
    void captureOutgoing(Scene& outgoing, Renderer& renderer);
    bool hasCapture() const { return frozenBy_ != nullptr; }
    bool capturedBy(const Renderer* renderer) const { return renderer && frozenBy_ == renderer; }
    // The outgoing scene, leaving only its picture (the stage lets it go once captured, in a window).
    std::unique_ptr<Scene> takeOutgoing() { return std::move(outgoing_); }
    void begin(std::unique_ptr<Scene> outgoing);
    void advance(float dt);
    bool finished() const;
    std::unique_ptr<Scene> takeIncoming();

  private:
    Kind kind_;
    float duration_;
    double elapsed_ = 0;
    std::unique_ptr<Scene> incoming_;
    std::unique_ptr<Scene> outgoing_;
    std::shared_ptr<Texture> frozen_;  // the outgoing scene as it stopped
    const Renderer* frozenBy_ = nullptr;
};

std::unique_ptr<TransitionScene> moveInLeft(float duration, std::unique_ptr<Scene> scene);
std::unique_ptr<TransitionScene> moveInRight(float duration, std::unique_ptr<Scene> scene);
std::unique_ptr<TransitionScene> progressVertical(float duration, std::unique_ptr<Scene> scene);
std::unique_ptr<TransitionScene> progressHorizontal(float duration, std::unique_ptr<Scene> scene);
std::unique_ptr<TransitionScene> pageTurnBackward(float duration, std::unique_ptr<Scene> scene);

}  // namespace eng
