#pragma once

#include <cstdint>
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
    // Has the source decode these files ahead (those not kept already), for a screen about to open.
    void prefetch(const std::vector<std::string>& files, std::uint64_t mark);
    TextureSource& source() { return source_; }
    void clear() { cache_.clear(); }

    // Lets go of the images no node holds any more, least recently asked for first, until those left
    // take at most unusedBytes (4 bytes a pixel). The stage calls it when a screen has been replaced:
    // the screens just left come back without decoding, the long-gone ones are decoded again.
    void trim(std::size_t unusedBytes);
    std::size_t size() const { return cache_.size(); }
    // What the kept images take, at 4 bytes a pixel.
    std::size_t bytes() const;

  private:
    struct Entry {
        std::shared_ptr<Texture> texture;
        std::uint64_t lastUse = 0;
    };
    std::shared_ptr<Texture> remember(const std::string& key, std::shared_ptr<Texture> texture);

    TextureSource& source_;
    std::unordered_map<std::string, Entry> cache_;
    std::uint64_t uses_ = 0;
};

}  // namespace eng
