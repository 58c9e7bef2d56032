#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gfx/texture.h"

namespace eng {

// The one warning about an image that gave no texture: "image broken: <file> (<why>)".
void warnAbout(const std::string& image, const ImageProblem& problem);

// Loads each file once per name. A missing or undecodable image logs one warning naming it and saying
// which it is, and gives null (a zero-size sprite that draws nothing); the game goes on.
class TextureCache {
  public:
    explicit TextureCache(TextureSource& source) : source_(source) {}
    std::shared_ptr<Texture> get(const std::string& file);
    std::shared_ptr<Texture> text(const std::string& text, const std::string& fontFile, float size,
                                  Color3B color);
    // An image embedded in another file (a particle description), decoded once per key; null when
    // refused, and that is remembered too.
    std::shared_ptr<Texture> embedded(const std::string& key, const std::vector<std::uint8_t>& bytes);
    TextureSource& source() { return source_; }
    void clear() { cache_.clear(); }

  private:
    TextureSource& source_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> cache_;
};

}  // namespace eng
