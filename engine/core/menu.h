#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/node.h"

namespace eng {

class ImageButton;
using ButtonCallback = std::function<void(ImageButton* sender)>;

// A button with a normal and a pressed image. It lives inside a Menu, which does its touch handling.
class ImageButton : public Node {
  public:
    ImageButton(std::string normal, std::string pressed, ButtonCallback callback);
    static std::unique_ptr<ImageButton> create(const std::string& normal, const std::string& pressed,
                                               ButtonCallback callback) {
        return make<ImageButton>(normal, pressed, std::move(callback));
    }
    bool init() override;
    const char* className() const override { return "ImageButton"; }

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    // Swaps the images (same rectangle kept), e.g. the sound button's on/off faces.
    void setNormalImage(const std::string& file);
    void setPressedImage(const std::string& file);
    const std::string& normalImage() const { return normal_; }
    const std::string& pressedImage() const { return pressed_; }
    void setCallback(ButtonCallback cb) { callback_ = std::move(cb); }

    // Menu internals.
    void select();
    void unselect();
    void activate();

    void draw(Renderer& renderer, const AffineTransform& transform, std::uint8_t opacity) override;
    void describe(NodeInfo& info) const override;

  private:
    std::string normal_, pressed_;
    ButtonCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
    struct Faces;
    std::shared_ptr<Faces> faces_;
};

// Holds image buttons. A touch-down on a visible, enabled button of a visible, enabled menu selects it
// and is swallowed; the button fires on touch-up when the finger is still on it. A disabled or hidden
// menu claims nothing. Ignores its anchor; its origin is its position.
class Menu : public Node {
  public:
    Menu();
    static std::unique_ptr<Menu> create() { return make<Menu>(); }
    // A menu holding one button, placed at the menu's origin.
    static std::unique_ptr<Menu> createWith(std::unique_ptr<ImageButton> button);
    bool init() override;
    const char* className() const override { return "Menu"; }

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

  private:
    ImageButton* buttonAt(Vec2 world) const;
    ImageButton* pressedButton() const;
    bool enabled_ = true;
    ImageButton* selected_ = nullptr;
};

}  // namespace eng
