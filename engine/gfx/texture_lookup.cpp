/*
 * Connects code that needs a texture with the current host's cache. Each call looks the host up
 * again, so nothing here holds on to a cache when hosts change.
 */
#include "engine/gfx/texture_lookup.h"

#include "engine/core/newest_alive.h"
#include "engine/gfx/texture_cache.h"

namespace eng {

void TextureHost::arrive() {
    NewestAlive<TextureHost>::arrive(this);
}

void TextureHost::leave() {
    NewestAlive<TextureHost>::leave(this);
}

TextureCache* TextureHost::currentCache() {
    TextureHost* host = NewestAlive<TextureHost>::current();
    return host ? host->textureCache() : nullptr;
}

std::shared_ptr<Texture> loadTexture(const std::string& file) {
    TextureCache* c = TextureHost::currentCache();
    // An empty name means no image: it gives null without asking the cache.
    return c && !file.empty() ? c->get(file) : nullptr;
}

std::shared_ptr<Texture> renderTextTexture(const std::string& text, const std::string& fontFile, float size,
                                           Color3B color) {
    TextureCache* c = TextureHost::currentCache();
    return c ? c->text(text, fontFile, size, color) : nullptr;
}

}  // namespace eng
