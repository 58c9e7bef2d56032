#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/input/keycode.h"

namespace eng {

class Scene;
class TouchListener;

enum class TouchPhase { Down, Move, Up, Cancel };

struct InputEvent {
    enum class Type { Touch, KeyRelease } type = Type::Touch;
    TouchPhase phase = TouchPhase::Down;
    Vec2 location;  // canvas units
    KeyCode key = KeyCode::None;
};

// The one global dispatcher with an on/off switch. While off, touch and key events are dropped, never
// queued. Queued events are delivered at the start of the next frame to the running scene; one still
// queued when the switch goes off is dropped as well. A listener gets the moves and the up of a touch
// only when it took that touch's down: a dropped down or up ends every claim.
class EventDispatcher {
  public:
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    void queue(const InputEvent& e);
    // Delivers the queued events to the scene (the stage calls this first in every frame).
    void deliver(Scene* scene);
    // Forgets claimed touches whose listeners are gone (scene replaced).
    void reset();
    // A listener being destroyed: it gets no more moves or ups.
    void forget(const TouchListener* listener);

  private:
    void deliverTouch(Scene* scene, const InputEvent& e);
    void deliverKey(Scene* scene, KeyCode key);
    void drop(const InputEvent& e);

    bool enabled_ = true;
    std::vector<InputEvent> queue_;
    std::vector<TouchListener*> claimed_;
    Vec2 touchStart_;
};

}  // namespace eng
