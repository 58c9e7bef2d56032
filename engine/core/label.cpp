/*
 * Text is rendered into a texture once and drawn from it until the string or text colour changes.
 * init(), setString() and setTextColor() all go through render(), which also updates the content
 * size.
 */
#include "engine/core/label.h"

#include "engine/gfx/renderer.h"
#include "engine/gfx/texture_lookup.h"

namespace eng {

Label::Label(std::string text, std::string fontFile, float fontSize)
    : text_(std::move(text)), fontFile_(std::move(fontFile)), fontSize_(fontSize) {
    setAnchorPoint({0.5f, 0.5f});
}

bool Label::init() {
    render();
    return true;
}

void Label::setString(const std::string& text) {
    // An unchanged string keeps its texture, so repeating the same text costs no rendering.
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setTextColor(Color3B c) {
    if (c == textColor_) return;
    textColor_ = c;
    render();
}

void Label::render() {
    texture_ = renderTextTexture(text_, fontFile_, fontSize_, textColor_);
    // Without a texture the size drops to zero and draw() does nothing.
    setContentSize(texture_ ? Size{static_cast<float>(texture_->width), static_cast<float>(texture_->height)}
                            : Size{});
}

void Label::draw(Renderer& renderer, const AffineTransform& transform, std::uint8_t opacity) {
    if (!texture_) return;
    const Color3B c = color();
    const Size size = contentSize();
    renderer.drawTexture(*texture_, Rect(0, 0, size.width, size.height), size, transform,
                         Color4B{c.r, c.g, c.b, opacity}, BlendMode::Normal);
}

void Label::describe(NodeInfo& info) const {
    info.text = text_;
}

}  // namespace eng
