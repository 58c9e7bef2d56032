#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace eng {

// An image as the engine knows it: its pixel size and a backend handle (null in headless runs, where
// only the size is read from the PNG header).
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::shared_ptr<void> handle;
};

// Makes textures from files, memory and text. Headless: sizes only. SDL: real textures.
class TextureSource {
  public:
    virtual ~TextureSource() = default;
    // Null when the file is missing or not a PNG it accepts.
    virtual std::shared_ptr<Texture> loadFile(const std::string& path) = 0;
    // An encoded image in memory (particle files embed theirs). Null when refused.
    virtual std::shared_ptr<Texture> loadMemory(const std::string& name,
                                                const std::vector<std::uint8_t>& bytes) = 0;
    // One line of text in a TTF font. Null when the font cannot be read.
    virtual std::shared_ptr<Texture> renderText(const std::string& text, const std::string& fontPath,
                                                float size, Color3B color) = 0;
};

// Image and font files are looked up under one asset folder.
class Assets {
  public:
    static void setRoot(std::string dir);
    static const std::string& root();
    // root/name; names are used exactly as spelled (spaces, apostrophes, capitals).
    static std::string path(const std::string& name);
};

}  // namespace eng
