/*
 * Hands out textures by name, loading through the source only those not yet remembered. get and
 * embedded share one map and the counter uses_, which stamps an entry when it is stored or found;
 * trim drops the entries with the oldest stamps first. Rendered text bypasses the map.
 */
#include "engine/gfx/texture_cache.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

namespace {

// What an image's pixels take: its stored pixels, which for a cropped image are fewer than its size.
std::size_t pixelBytes(const Texture& texture) {
    const Rect stored = texture.storedRect();
    return std::size_t(stored.size.width) * std::size_t(stored.size.height) * 4;
}

}  // namespace

void warnAbout(const std::string& image, const ImageProblem& problem) {
    if (problem.why.empty())
        logWarning("image %s: %s", problem.what.c_str(), image.c_str());
    else
        logWarning("image %s: %s (%s)", problem.what.c_str(), image.c_str(), problem.why.c_str());
}

std::shared_ptr<Texture> TextureCache::remember(const std::string& key, std::shared_ptr<Texture> texture) {
    cache_[key] = Entry{texture, ++uses_};
    return texture;
}

std::shared_ptr<Texture> TextureCache::get(const std::string& file) {
    // A remembered failure is a hit too: null comes back without asking the source again.
    if (auto it = cache_.find(file); it != cache_.end()) {
        it->second.lastUse = ++uses_;
        return it->second.texture;
    }
    ImageProblem problem;
    std::shared_ptr<Texture> texture = source_.loadFile(Assets::path(file), problem);
    if (texture)
        texture->name = file;
    else
        warnAbout(file, problem);
    // A failed name is remembered too, so it is reported once.
    return remember(file, texture);
}

void TextureCache::prefetch(const std::vector<std::string>& files, std::uint64_t mark) {
    // Adds no entry: a later get still calls loadFile, with the same path.
    for (const std::string& file : files)
        if (cache_.count(file) == 0) source_.prefetchFile(Assets::path(file), mark);
}

std::shared_ptr<Texture> TextureCache::embedded(const std::string& key,
                                                const std::vector<std::uint8_t>& bytes) {
    // Kept apart from file names: an embedded image may carry the name of a file that also exists.
    const std::string cacheKey = "embedded:" + key;
    // A hit does not look at bytes, so the key alone must identify the image.
    if (auto it = cache_.find(cacheKey); it != cache_.end()) {
        it->second.lastUse = ++uses_;
        return it->second.texture;
    }
    ImageProblem problem;
    std::shared_ptr<Texture> texture = source_.loadMemory(key, bytes, problem);
    if (!texture) warnAbout("the image embedded in " + key, problem);
    return remember(cacheKey, texture);
}

// unusedBytes is how much may stay. With unused images of 4, 3 and 2 MB, oldest first, and 4 MB
// allowed, the total falls from 9 to 5 to 2, so the first two go.
void TextureCache::trim(std::size_t unusedBytes) {
    struct Unused {
        std::uint64_t lastUse;
        std::size_t bytes;
        const std::string* key;
    };
    std::vector<Unused> unused;
    std::size_t total = 0;
    for (const auto& [key, entry] : cache_) {
        // Failed names stay: they are reported once. Held images stay: a node draws them.
        if (!entry.texture || entry.texture.use_count() > 1) continue;
        const std::size_t bytes = pixelBytes(*entry.texture);
        // The key pointer stays valid because the map is not changed until the loop over unused is
        // done.
        unused.push_back({entry.lastUse, bytes, &key});
        total += bytes;
    }
    if (total <= unusedBytes) return;
    std::sort(unused.begin(), unused.end(),
              [](const Unused& a, const Unused& b) { return a.lastUse < b.lastUse; });
    // Names are copied, as erasing an entry destroys the key that u.key points to.
    std::vector<std::string> gone;
    for (const Unused& u : unused) {
        if (total <= unusedBytes) break;
        total -= u.bytes;
        gone.push_back(*u.key);
    }
    for (const std::string& key : gone) cache_.erase(key);
}

std::shared_ptr<Texture> TextureCache::text(const std::string& text, const std::string& fontFile, float size,
                                            Color3B color) {
    // Nothing is remembered here, so each call renders anew and each failure is warned about
    // again.
    std::shared_ptr<Texture> texture = source_.renderText(text, Assets::path(fontFile), size, color);
    if (!texture) logWarning("font not found or not readable: %s", fontFile.c_str());
    return texture;
}

std::size_t TextureCache::bytes() const {
    std::size_t total = 0;
    // Counts images in use as well as unused ones, unlike the total in trim.
    for (const auto& [key, entry] : cache_)
        if (entry.texture) total += pixelBytes(*entry.texture);
    return total;
}

}  // namespace eng
