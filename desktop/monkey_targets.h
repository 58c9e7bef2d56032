#pragma once

#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace eng {
class Node;
}

namespace desktop {

// Something on the screen a child would press or drag: a button, a tool, a thumbnail, an arrow.
struct MonkeyTarget {
    std::string name;
    eng::Rect box;  // canvas units
    int weight;     // how much more often it is chosen than a plain named image
};

// The targets of the running scene, found in its tree: the buttons of enabled menus and the named
// images small enough to be pressed, visible, with their centre on the canvas. Backgrounds and
// other canvas-sized images are left out.
std::vector<MonkeyTarget> findMonkeyTargets(eng::Node& scene);

}  // namespace desktop
