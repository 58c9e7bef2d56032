#include "engine/core/node_host.h"

#include <vector>

#include "engine/core/canvas.h"

namespace eng {

namespace {

std::vector<NodeHost*>& hosts() {
    static std::vector<NodeHost*> all;
    return all;
}

}  // namespace

void NodeHost::arrive() {
    hosts().push_back(this);
}

void NodeHost::leave() {
    std::erase(hosts(), this);
}

NodeHost* NodeHost::current() {
    return hosts().empty() ? nullptr : hosts().back();
}

Size NodeHost::canvasSize() {
    NodeHost* host = current();
    return host ? host->visibleSize() : kDesignSize;
}

}  // namespace eng
