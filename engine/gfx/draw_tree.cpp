#include "engine/core/node.h"
#include "engine/gfx/renderer.h"

namespace eng {

namespace {

// Children of negative z are drawn below their parent, the others above, each in (z, order of adding).
void drawNode(Node& node, Renderer& renderer, const AffineTransform& base, std::uint8_t opacity) {
    if (!node.isVisible()) return;
    const AffineTransform transform = base * node.nodeToParentTransform();
    const auto shown = static_cast<std::uint8_t>(unsigned{opacity} * node.opacity() / 255);
    // Drawing never changes the tree, so the children are walked in place.
    const std::vector<Node*>& kids = node.children();
    auto it = kids.begin();
    for (; it != kids.end() && (*it)->localZOrder() < 0; ++it) drawNode(**it, renderer, transform, shown);
    node.draw(renderer, transform, shown);
    for (; it != kids.end(); ++it) drawNode(**it, renderer, transform, shown);
}

}  // namespace

void drawTree(Node& root, Renderer& renderer) {
    drawNode(root, renderer, AffineTransform::identity(), 255);
}

void drawTree(Node& root, Renderer& renderer, const AffineTransform& base, std::uint8_t opacity) {
    drawNode(root, renderer, base, opacity);
}

}  // namespace eng
