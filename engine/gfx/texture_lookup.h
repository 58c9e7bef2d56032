#pragma once

#include <memory>
#include <string>

#include "engine/core/geometry.h"
#include "engine/gfx/texture.h"

namespace eng {

// Textures through the current stage's cache; null without a stage or cache, or when the file is
// missing (the cache has logged it).
std::shared_ptr<Texture> loadTexture(const std::string& file);
std::shared_ptr<Texture> renderTextTexture(const std::string& text, const std::string& fontFile, float size,
                                           Color3B color);

}  // namespace eng
