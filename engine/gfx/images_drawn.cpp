/*
 * Finds the textures that would show on a canvas by testing boxes instead of drawing. A draw call
 * drops what cannot show, reduces the rest to a box in canvas units and, if shows() accepts it,
 * hands the texture to note(). The clip and the number of pushed targets steer that answer, so
 * calls must come in the order a frame makes them. Noted textures are not kept alive.
 */
#include "engine/gfx/images_drawn.h"

#include <algorithm>

namespace eng {

namespace {

// The part of a that lies in b, empty (zero width or height) when they only touch or miss.
Rect overlap(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
    const float y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
    return x1 > x0 && y1 > y0 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

}  // namespace

bool ImagesDrawn::shows(const Rect& box) const {
    if (targets_ > 0) return true;
    Rect shown = overlap(box, Rect(0, 0, canvas_.width, canvas_.height));
    if (clipped_) shown = overlap(shown, clip_);
    return shown.size.width > 0 && shown.size.height > 0;
}

void ImagesDrawn::note(const Texture& texture) {
    // Compared by address: two textures with equal pixels count as two.
    if (std::find(images_.begin(), images_.end(), &texture) == images_.end()) images_.push_back(&texture);
}

void ImagesDrawn::drawTexture(const Texture& texture, const Rect& src, Size contentSize,
                              const AffineTransform& transform, Color4B tint, BlendMode) {
    if (texture.width <= 0 || texture.height <= 0 || tint.a == 0) return;
    StoredPart part;
    if (!storedPart(texture, src, contentSize, part)) return;
    if (shows(transform.apply(part.content))) note(texture);
}

void ImagesDrawn::drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                std::span<const int> indices, BlendMode) {
    if (!texture || vertices.empty() || indices.empty()) return;
    // The box grows from the first vertex, which the check above guarantees.
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (const Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    if (shows(Rect(x0, y0, x1 - x0, y1 - y0))) note(*texture);
}

std::shared_ptr<Texture> ImagesDrawn::createTarget(int width, int height) {
    // The size is needed, as drawTexture skips a texture without one when the target itself is
    // drawn.
    auto target = std::make_shared<Texture>();
    target->width = width;
    target->height = height;
    return target;
}

void ImagesDrawn::pushTarget(const std::shared_ptr<Texture>&) {
    ++targets_;
}

void ImagesDrawn::popTarget() {
    // An unmatched pop leaves the count at 0, so the canvas test stays in force.
    if (targets_ > 0) --targets_;
}

void ImagesDrawn::setClip(const Rect* canvasRect) {
    clipped_ = canvasRect != nullptr;
    if (canvasRect) clip_ = *canvasRect;
}

}  // namespace eng
