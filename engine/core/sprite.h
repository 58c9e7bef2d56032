#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"

namespace eng {

struct Texture;

// An image node. Its content size is the image's pixel size; a missing image gives a zero-size sprite
// that draws nothing (the texture cache logs one warning naming the file).
class Sprite : public Node {
  public:
    explicit Sprite(std::string file = {});
    static std::unique_ptr<Sprite> create(const std::string& file) { return make<Sprite>(file); }
    bool init() override;
    const char* className() const override { return "Sprite"; }

    // Swaps the image and keeps the texture rectangle (and so the content size).
    void setTexture(const std::string& file);
    const std::string& file() const { return file_; }
    const Rect& textureRect() const { return textureRect_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    void draw(Renderer& renderer, const AffineTransform& transform, std::uint8_t opacity) override;
    void describe(NodeInfo& info) const override;

  private:
    std::string file_;
    std::shared_ptr<Texture> texture_;
    Rect textureRect_;
};

}  // namespace eng
