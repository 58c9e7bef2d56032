#include "engine/gfx/texture_lookup.h"

#include <vector>

#include "engine/gfx/texture_cache.h"

namespace eng {

namespace {

std::vector<TextureHost*>& hosts() {
    static std::vector<TextureHost*> all;
    return all;
}

}  // namespace

void TextureHost::arrive() {
    hosts().push_back(this);
}

void TextureHost::leave() {
    std::erase(hosts(), this);
}

TextureCache* TextureHost::currentCache() {
    return hosts().empty() ? nullptr : hosts().back()->textureCache();
}

std::shared_ptr<Texture> loadTexture(const std::string& file) {
    TextureCache* c = TextureHost::currentCache();
    return c && !file.empty() ? c->get(file) : nullptr;
}

std::shared_ptr<Texture> renderTextTexture(const std::string& text, const std::string& fontFile, float size,
                                           Color3B color) {
    TextureCache* c = TextureHost::currentCache();
    return c ? c->text(text, fontFile, size, color) : nullptr;
}

}  // namespace eng
