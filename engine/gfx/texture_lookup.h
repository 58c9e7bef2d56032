#pragma once

#include <memory>
#include <string>

#include "engine/core/geometry.h"
#include "engine/gfx/texture.h"

namespace eng {

class TextureCache;

// Where the nodes' textures come from, so drawing need not know the stage standing on it: the
// stage implements it with its cache. The current host is the one that arrived last and has not left.
class TextureHost {
  public:
    TextureHost(const TextureHost&) = delete;
    TextureHost& operator=(const TextureHost&) = delete;

    // The current host's cache; null without a host or when it has no cache.
    static TextureCache* currentCache();

    virtual TextureCache* textureCache() const = 0;

  protected:
    TextureHost() = default;
    virtual ~TextureHost() { leave(); }
    // Becomes the current host; leave() hands that back to the one made before it still alive.
    void arrive();
    void leave();
};

// Textures through the current host's cache; null without a host or cache, or when the file is
// missing (the cache has logged it).
std::shared_ptr<Texture> loadTexture(const std::string& file);
std::shared_ptr<Texture> renderTextTexture(const std::string& text, const std::string& fontFile, float size,
                                           Color3B color);

}  // namespace eng
