#pragma once

#include <string>

namespace eng {

class Node;

// The node tree as JSON: per node its name, class, image, text, position, anchor, scale x/y, rotation,
// opacity, visible, z-order, tag, bounding box in canvas space and children. A transition shows its
// incoming scene as its child.
std::string dumpTree(const Node& root);

}  // namespace eng
