/*
 * A button drawn from up to two textures, one at rest and one while selected. init() loads both
 * and takes the content size from the normal one. select() and unselect() only flip the flag that
 * draw() and describe() read, while activate() runs the callback and leaves that flag alone.
 */
#include "engine/core/menu.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/texture_lookup.h"

namespace eng {

struct ImageButton::Faces {
    std::shared_ptr<Texture> normal, pressed;
};

ImageButton::ImageButton(std::string normal, std::string pressed, ButtonCallback callback)
    : normal_(std::move(normal)),
      pressed_(std::move(pressed)),
      callback_(std::move(callback)),
      faces_(std::make_shared<Faces>()) {
    setAnchorPoint({0.5f, 0.5f});
}

bool ImageButton::init() {
    faces_->normal = loadTexture(normal_);
    // Equal names share one texture instead of asking for the same file twice.
    faces_->pressed = pressed_ == normal_ ? faces_->normal : loadTexture(pressed_);
    if (faces_->normal)
        setContentSize(
            {static_cast<float>(faces_->normal->width), static_cast<float>(faces_->normal->height)});
    return true;
}

void ImageButton::setNormalImage(const std::string& file) {
    normal_ = file;
    faces_->normal = loadTexture(file);
    // Only a button without a size takes the new image's; an existing size stays, whatever the
    // image measures.
    if (faces_->normal && contentSize() == Size{})
        setContentSize(
            {static_cast<float>(faces_->normal->width), static_cast<float>(faces_->normal->height)});
}

void ImageButton::setPressedImage(const std::string& file) {
    pressed_ = file;
    faces_->pressed = loadTexture(file);
}

void ImageButton::select() {
    selected_ = true;
}

void ImageButton::unselect() {
    selected_ = false;
}

void ImageButton::activate() {
    if (enabled_ && callback_) callback_(this);
}

void ImageButton::draw(Renderer& renderer, const AffineTransform& transform, std::uint8_t opacity) {
    // Without a loaded pressed texture, a selected button keeps showing its normal face.
    const std::shared_ptr<Texture>& face = selected_ && faces_->pressed ? faces_->pressed : faces_->normal;
    const Size size = contentSize();
    if (!face || size == Size{}) return;
    const Color3B c = color();
    renderer.drawTexture(*face, Rect(0, 0, size.width, size.height), size, transform,
                         Color4B{c.r, c.g, c.b, opacity}, BlendMode::Normal);
}

void ImageButton::describe(NodeInfo& info) const {
    // Reports the file name chosen by the state, whether or not its texture loaded.
    info.image = selected_ ? pressed_ : normal_;
}

}  // namespace eng
