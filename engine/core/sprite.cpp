/*
 * Draws one image, tinted with the node's colour. init() loads the stored file and sizes the node
 * to it, setTexture() swaps the image, and draw() stretches the texture rectangle over the content
 * size.
 */
#include "engine/core/sprite.h"

#include "engine/gfx/renderer.h"
#include "engine/gfx/texture_lookup.h"

namespace eng {

Sprite::Sprite(std::string file) : file_(std::move(file)) {
    setAnchorPoint({0.5f, 0.5f});
}

bool Sprite::init() {
    texture_ = loadTexture(file_);
    if (texture_) {
        textureRect_ = Rect(0, 0, static_cast<float>(texture_->width), static_cast<float>(texture_->height));
        setContentSize(textureRect_.size);
    }
    // A missing image is no failure: a later setTexture() can still supply one.
    return true;
}

void Sprite::setTexture(const std::string& file) {
    file_ = file;
    texture_ = loadTexture(file);
    // A sprite that had no image yet takes the new one's size; otherwise the rectangle stays.
    if (texture_ && textureRect_.size == Size{}) {
        textureRect_ = Rect(0, 0, static_cast<float>(texture_->width), static_cast<float>(texture_->height));
        setContentSize(textureRect_.size);
    }
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform, std::uint8_t opacity) {
    // Both tests count: swapping to a missing image leaves no texture but keeps the old rectangle.
    if (!texture_ || textureRect_.size == Size{}) return;
    const Color3B c = color();
    renderer.drawTexture(*texture_, textureRect_, contentSize(), transform, Color4B{c.r, c.g, c.b, opacity},
                         BlendMode::Normal);
}

void Sprite::describe(NodeInfo& info) const {
    info.image = file_;
}

}  // namespace eng
