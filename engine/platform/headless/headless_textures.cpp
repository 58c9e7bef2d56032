#include "engine/platform/headless/headless_textures.h"

#include <cmath>
#include <cstring>
#include <fstream>

namespace eng {

namespace {

// Larger images than any the game ships are refused rather than trusted.
constexpr std::uint32_t kMaxSide = 4096;
constexpr std::size_t kHeaderBytes = 24;

std::uint32_t bigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Signature, then the IHDR chunk (length 13) with width and height.
std::shared_ptr<Texture> fromHeader(const std::string& name, const std::uint8_t* bytes, std::size_t size) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < kHeaderBytes || std::memcmp(bytes, kSignature, 8) != 0 || bigEndian(bytes + 8) != 13 ||
        std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return nullptr;
    const std::uint32_t w = bigEndian(bytes + 16), h = bigEndian(bytes + 20);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    auto texture = std::make_shared<Texture>();
    texture->name = name;
    texture->width = static_cast<int>(w);
    texture->height = static_cast<int>(h);
    return texture;
}

std::size_t codePoints(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::shared_ptr<Texture> HeadlessTextures::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::uint8_t header[kHeaderBytes];
    if (!in.read(reinterpret_cast<char*>(header), kHeaderBytes)) return nullptr;
    return fromHeader(path, header, kHeaderBytes);
}

std::shared_ptr<Texture> HeadlessTextures::loadMemory(const std::string& name,
                                                      const std::vector<std::uint8_t>& bytes) {
    return fromHeader(name, bytes.data(), bytes.size());
}

// Half the font size per character and 1.2 lines high: near enough to a real font for layout and hits.
std::shared_ptr<Texture> HeadlessTextures::renderText(const std::string& text, const std::string& fontPath,
                                                      float size, Color3B) {
    if (!std::ifstream(fontPath, std::ios::binary)) return nullptr;
    auto texture = std::make_shared<Texture>();
    texture->name = text;
    texture->width = static_cast<int>(std::lround(0.5 * size * static_cast<double>(codePoints(text))));
    texture->height = static_cast<int>(std::lround(1.2 * size));
    return texture;
}

}  // namespace eng
