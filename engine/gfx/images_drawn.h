#pragma once

#include <memory>
#include <vector>

#include "engine/gfx/renderer.h"

namespace eng {

// A renderer that draws nothing and notes the images a frame would put on the canvas: each texture an
// image or triangles are drawn from whose quad or triangles cover some of the canvas (inside the clip
// when one is set) with stored pixels under a tint that is not wholly transparent. Drawn into an
// off-screen target, an image counts wherever it lands: the target may be shown anywhere.
class ImagesDrawn : public Renderer {
  public:
    explicit ImagesDrawn(Size canvas) : canvas_(canvas) {}

    // Each texture once, in the order first drawn.
    const std::vector<const Texture*>& images() const { return images_; }

    void beginFrame(Color4B) override {}
    void endFrame() override {}
    void drawTexture(const Texture& texture, const Rect& src, Size contentSize,
                     const AffineTransform& transform, Color4B tint, BlendMode blend) override;
    void fillRect(Size, const AffineTransform&, Color4B) override {}
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       BlendMode blend) override;
    std::shared_ptr<Texture> createTarget(int width, int height) override;
    void pushTarget(const std::shared_ptr<Texture>& target) override;
    void popTarget() override;
    void setClip(const Rect* canvasRect) override;

  private:
    // Whether a box on the canvas (canvas units) covers some of what is shown.
    bool shows(const Rect& box) const;
    void note(const Texture& texture);

    Size canvas_;
    int targets_ = 0;
    bool clipped_ = false;
    Rect clip_;
    std::vector<const Texture*> images_;
};

}  // namespace eng
