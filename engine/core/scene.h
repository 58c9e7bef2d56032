#pragma once

#include <memory>

#include "engine/core/node.h"
#include "engine/input/keycode.h"

namespace eng {

// Root of a screen. Full canvas size, ignores its anchor.
class Scene : public Node {
  public:
    Scene();
    static std::unique_ptr<Scene> create() { return make<Scene>(); }
    const char* className() const override { return "Scene"; }
};

// A full-canvas node that can receive key releases. Screens, popups and panels derive from it.
class Layer : public Node {
  public:
    Layer();
    static std::unique_ptr<Layer> create() { return make<Layer>(); }
    const char* className() const override { return "Layer"; }

    // While enabled (and the layer is running and the dispatcher is on) every key release reaches
    // onKeyReleased.
    void setKeypadEnabled(bool on) { keypadEnabled_ = on; }
    bool isKeypadEnabled() const { return keypadEnabled_; }
    // The layer's built-in touch switch in its all-at-once mode. Without handlers it claims nothing:
    // touches pass to the nodes below unchanged.
    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool isTouchEnabled() const { return touchEnabled_; }

    virtual void onKeyReleased(KeyCode key);

  private:
    bool keypadEnabled_ = false;
    bool touchEnabled_ = false;
};

// A layer filled with one colour. The colour's alpha is the fill's own, under the layer's opacity: a
// fully transparent layer still shows its children (a plain sliding container).
class ColorLayer : public Layer {
  public:
    explicit ColorLayer(Color4B color = {0, 0, 0, 0});
    static std::unique_ptr<ColorLayer> create(Color4B color) { return make<ColorLayer>(color); }
    const char* className() const override { return "ColorLayer"; }
    std::uint8_t fillAlpha() const { return fillAlpha_; }
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint8_t opacity) override;

  private:
    std::uint8_t fillAlpha_;
};

}  // namespace eng
