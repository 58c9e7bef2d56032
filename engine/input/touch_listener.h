#pragma once

#include <functional>

#include "engine/core/geometry.h"

namespace eng {

class Node;

// A touch as the listeners see it: canvas coordinates (origin bottom left, y up).
struct Touch {
    Vec2 location;       // current point
    Vec2 startLocation;  // where the touch went down
};

// Single-touch listener attached to a node, asked in reverse drawing order (topmost first).
// onBegan returning true claims the touch (moves and up follow). A claim stops lower listeners from
// being asked only when the listener swallows.
class TouchListener {
  public:
    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    bool swallowTouches = false;

    Node* owner() const { return owner_; }
    void setOwner(Node* n) { owner_ = n; }

  private:
    Node* owner_ = nullptr;
};

}  // namespace eng
