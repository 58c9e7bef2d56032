#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/input/touch_listener.h"

// The skeleton every screen repeats: canvas size, the single-touch listener with its three handlers,
// the back key, the touch-up log line and the touch gate. Screens derive from it.
class Screen : public eng::Layer {
  public:
    // New scene holding a new T as its only child (null child skipped when T's init fails).
    template <class T>
    static std::unique_ptr<eng::Scene> sceneWith() {
        auto scene = eng::Scene::create();
        scene->addChild(T::create());
        return scene;
    }

    // Ends the engine's main loop; no control of the game is bound to it.
    void menuCloseCallback(eng::Node* sender);
    // One-shot timer target: switches the event dispatcher on again.
    void set_touch_enable(float dt);

  protected:
    // Visible size and scale factors, stored by storeCanvas() at creation.
    float W = 0, H = 0, sx = 1, sy = 1;
    void storeCanvas();
    // Canvas point (X, Y) placed on the stored visible size: (X · W / design width, Y · H / design
    // height), the identity under exact fit.
    eng::Vec2 canvas(float x, float y) const;
    // A named image at a canvas point, scaled (sx, sy) to follow the canvas.
    eng::Sprite* addImage(const char* name, const std::string& file, eng::Vec2 canvasPoint);

    // Registers the single-touch listener (scene-graph priority, not swallowing).
    void registerTouchListener();
    // Switches the global event dispatcher off (the touch gate) …
    static void closeTouchGate();
    static void openTouchGate();
    // … and schedules set_touch_enable once after delay seconds.
    void reopenTouchGateAfter(float delay);

    // A popup moved out of sight stays a child of its screen until the scene goes; its endless pulses
    // stop there, so a screen opened and closed many popups costs no more a frame than at first.
    void stopActionsOfTree();

    // The rewarded-video button, the same on every screen that has one: "click.mp3", the host's
    // video, and the touch gate closed for 0.8 s. Nothing is granted for a watched video.
    void watchRewardedVideo();

    // A sound effect that plays on until all effects are stopped or the screen leaves the stage, so
    // no loop of an activity outlives it (back key, page turn or any other replacement).
    void playLoopingSound(const char* file);
    void stopAllSounds();
    void onExit() override;

    // Handlers; locations are canvas units. The default touch-down claims the touch; the default
    // touch-up writes "x= %f  y = %f".
    virtual bool onTouchBegan(const eng::Touch& touch);
    virtual void onTouchMoved(const eng::Touch& touch);
    virtual void onTouchEnded(const eng::Touch& touch);
    // Back key released (after "You pressed back button" is logged). Other keys never reach it.
    virtual void onBackKey() {}

    void onKeyReleased(eng::KeyCode key) override;

  private:
    std::vector<unsigned> loops_;  // ids of the looping effects this screen started
};
