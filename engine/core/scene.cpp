/*
 * Sizes scenes and layers to the canvas once, at construction, and paints a colour layer as one
 * rectangle over its content size.
 */
#include "engine/core/scene.h"

#include "engine/core/node_host.h"
#include "engine/gfx/renderer.h"

namespace eng {

Scene::Scene() {
    ignoreAnchor_ = true;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(NodeHost::canvasSize());
}

Layer::Layer() {
    ignoreAnchor_ = true;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(NodeHost::canvasSize());
}

void Layer::onKeyReleased(KeyCode) {}

ColorLayer::ColorLayer(Color4B color) : fillAlpha_(color.a) {
    setColor({color.r, color.g, color.b});
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& transform, std::uint8_t opacity) {
    const Color3B c = color();
    // Multiplied as unsigned before dividing: a fill of 128 under opacity 128 gives 16384 / 255 =
    // 64.
    const auto alpha = static_cast<std::uint8_t>(unsigned{fillAlpha_} * opacity / 255);
    renderer.fillRect(contentSize(), transform, Color4B{c.r, c.g, c.b, alpha});
}

}  // namespace eng
