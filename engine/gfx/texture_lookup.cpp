#include "engine/gfx/texture_lookup.h"

#include "engine/gfx/texture_cache.h"
#include "engine/stage/stage.h"

namespace eng {

namespace {

TextureCache* cache() {
    Stage* stage = Stage::current();
    return stage ? stage->services().textures : nullptr;
}

}  // namespace

std::shared_ptr<Texture> loadTexture(const std::string& file) {
    TextureCache* c = cache();
    return c && !file.empty() ? c->get(file) : nullptr;
}

std::shared_ptr<Texture> renderTextTexture(const std::string& text, const std::string& fontFile, float size,
                                           Color3B color) {
    TextureCache* c = cache();
    return c ? c->text(text, fontFile, size, color) : nullptr;
}

}  // namespace eng
