#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/geometry.h"
#include "engine/gfx/texture.h"

namespace eng {

class Node;

enum class BlendMode { Normal, Additive };

struct Vertex {
    Vec2 position;  // canvas units
    Color4B color;
    Vec2 uv;  // 0..1 texture coordinates
};

// What the drawing traversal needs of a backend. Coordinates are canvas units (origin bottom left,
// y up); the backend maps the design canvas onto its target with exact fit.
class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void beginFrame(Color4B clear) = 0;
    virtual void endFrame() = 0;
    // The texture's src rectangle (pixels, origin top left of the image) drawn as a quad whose corners
    // are the content rectangle (0,0)-(w,h) mapped by transform.
    virtual void drawTexture(const Texture& texture, const Rect& src, Size contentSize,
                             const AffineTransform& transform, Color4B tint, BlendMode blend) = 0;
    // A solid rectangle (0,0)-(size) under transform.
    virtual void fillRect(Size size, const AffineTransform& transform, Color4B color) = 0;
    // Batched triangles (particles). texture may be null (untextured).
    virtual void drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices, BlendMode blend) = 0;

    // Off-screen targets for transitions: everything drawn between push and pop lands in the target.
    virtual std::shared_ptr<Texture> createTarget(int width, int height) = 0;
    // Lets go of the targets nobody holds beyond keepBytes of them (4 bytes a pixel), which a backend
    // may keep to hand out again.
    virtual void trimSpareTargets(std::size_t keepBytes) { (void)keepBytes; }
    virtual void pushTarget(const std::shared_ptr<Texture>& target) = 0;
    virtual void popTarget() = 0;
    // Limits drawing to a canvas rectangle of the current target until called again; null: no limit.
    virtual void setClip(const Rect* canvasRect) = 0;
    // Has what was drawn so far done now: a GL driver drawing in software would otherwise keep it for
    // the next frame's picture, and off-screen work done ahead (a transition's capture) land there.
    virtual void finishDrawing() {}
};

// Draws a node tree: each visible node's draw() under its transform and displayed opacity, children in
// (z-order, order of adding).
void drawTree(Node& root, Renderer& renderer);
// The same under a parent transform and opacity (a transition placing a scene).
void drawTree(Node& root, Renderer& renderer, const AffineTransform& base, std::uint8_t opacity);

}  // namespace eng
