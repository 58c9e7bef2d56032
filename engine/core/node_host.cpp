#include "engine/core/node_host.h"

#include "engine/core/canvas.h"
#include "engine/core/newest_alive.h"

namespace eng {

void NodeHost::arrive() {
    NewestAlive<NodeHost>::arrive(this);
}

void NodeHost::leave() {
    NewestAlive<NodeHost>::leave(this);
}

NodeHost* NodeHost::current() {
    return NewestAlive<NodeHost>::current();
}

Size NodeHost::canvasSize() {
    NodeHost* host = current();
    return host ? host->visibleSize() : kDesignSize;
}

}  // namespace eng
