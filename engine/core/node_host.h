#pragma once

#include <memory>

#include "engine/core/geometry.h"

namespace eng {

class Node;
class TouchListener;

// What the node tree asks of whatever runs it, so the nodes need not know the stage standing on
// them: the stage implements it. The current host is the one that arrived last and has not left.
class NodeHost {
  public:
    NodeHost(const NodeHost&) = delete;
    NodeHost& operator=(const NodeHost&) = delete;

    // Null while no stage exists.
    static NodeHost* current();
    // The current host's visible size; kDesignSize while there is none.
    static Size canvasSize();

    // Keeps a node detached from the tree until the end of the frame.
    virtual void retire(std::unique_ptr<Node> node) = 0;
    // A node's listener is going away: no touch may reach it any more.
    virtual void forget(const TouchListener* listener) = 0;
    virtual Size visibleSize() const = 0;

  protected:
    NodeHost() = default;
    virtual ~NodeHost() { leave(); }
    // Becomes the current host; leave() hands that back to the one made before it still alive.
    void arrive();
    void leave();
};

}  // namespace eng
