#pragma once

#include "engine/gfx/texture.h"

namespace eng {

// Reads only the PNG header (width, height) so hit tests in headless runs are the game's; text gets a
// deterministic size estimate from the font size. No pixels are decoded.
class HeadlessTextures : public TextureSource {
  public:
    std::shared_ptr<Texture> loadFile(const std::string& path, ImageProblem& problem) override;
    std::shared_ptr<Texture> loadMemory(const std::string& name, const std::vector<std::uint8_t>& bytes,
                                        ImageProblem& problem) override;
    std::shared_ptr<Texture> renderText(const std::string& text, const std::string& fontPath, float size,
                                        Color3B color) override;
};

}  // namespace eng
