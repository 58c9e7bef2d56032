#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/actions/action.h"
#include "engine/core/node.h"

namespace eng {

// A running action or timer of a node, with the frame it started in (it first advances a frame later).
struct Node::Running {
    std::unique_ptr<Action> action;
    std::uint64_t startFrame = 0;
    bool stopped = false;
};

struct Node::Timer {
    std::string key;
    double delay = 0;
    double elapsed = 0;
    bool once = true;
    std::uint64_t startFrame = 0;
    bool stopped = false;
    std::function<void(float)> fn;
};

}  // namespace eng
