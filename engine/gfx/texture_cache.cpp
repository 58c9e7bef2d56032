#include "engine/gfx/texture_cache.h"

#include "engine/core/log.h"

namespace eng {

void warnAbout(const std::string& image, const ImageProblem& problem) {
    if (problem.why.empty())
        logWarning("image %s: %s", problem.what.c_str(), image.c_str());
    else
        logWarning("image %s: %s (%s)", problem.what.c_str(), image.c_str(), problem.why.c_str());
}

std::shared_ptr<Texture> TextureCache::get(const std::string& file) {
    if (auto it = cache_.find(file); it != cache_.end()) return it->second;
    ImageProblem problem;
    std::shared_ptr<Texture> texture = source_.loadFile(Assets::path(file), problem);
    if (texture)
        texture->name = file;
    else
        warnAbout(file, problem);
    // A failed name is remembered too, so it is reported once.
    cache_.emplace(file, texture);
    return texture;
}

std::shared_ptr<Texture> TextureCache::embedded(const std::string& key,
                                                const std::vector<std::uint8_t>& bytes) {
    // Kept apart from file names: an embedded image may carry the name of a file that also exists.
    const std::string cacheKey = "embedded:" + key;
    if (auto it = cache_.find(cacheKey); it != cache_.end()) return it->second;
    ImageProblem problem;
    std::shared_ptr<Texture> texture = source_.loadMemory(key, bytes, problem);
    if (!texture) warnAbout("the image embedded in " + key, problem);
    cache_.emplace(cacheKey, texture);
    return texture;
}

std::shared_ptr<Texture> TextureCache::text(const std::string& text, const std::string& fontFile, float size,
                                            Color3B color) {
    std::shared_ptr<Texture> texture = source_.renderText(text, Assets::path(fontFile), size, color);
    if (!texture) logWarning("font not found or not readable: %s", fontFile.c_str());
    return texture;
}

}  // namespace eng
