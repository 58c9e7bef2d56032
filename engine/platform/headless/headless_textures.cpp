/*
 * Makes textures that have a name and a size but no pixels. Both image loaders end in fromHeader,
 * which turns a refused header into the caller's ImageProblem and passes a good report to
 * placeImage. Text takes its size from a formula on its length instead.
 */
#include "engine/platform/headless/headless_textures.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/gfx/image_file.h"
#include "engine/gfx/png_check.h"

namespace eng {

namespace {

std::shared_ptr<Texture> fromHeader(const std::string& name, std::span<const std::uint8_t> bytes,
                                    ImageProblem& problem) {
    const PngReport report = checkPngHeader(bytes);
    if (report.verdict != PngVerdict::Ok) {
        problem = {report.verdict == PngVerdict::TooLarge ? "too large" : "broken", report.problem};
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->name = name;
    placeImage(*texture, report);
    return texture;
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is C3 A9, and only C3
// counts, giving 1.
std::size_t codePoints(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::shared_ptr<Texture> HeadlessTextures::loadFile(const std::string& path, ImageProblem& problem) {
    std::vector<std::uint8_t> header;
    bool complete = false;
    // Whether the whole file was read is not looked at, since the header is all that fromHeader
    // needs.
    if (!readImageFile(path, kPngHeaderBytes, header, complete, problem)) return nullptr;
    return fromHeader(path, header, problem);
}

std::shared_ptr<Texture> HeadlessTextures::loadMemory(const std::string& name,
                                                      const std::vector<std::uint8_t>& bytes,
                                                      ImageProblem& problem) {
    return fromHeader(name, bytes, problem);
}

// Half the font size per character and 1.2 lines high: near enough to a real font for layout and hits.
std::shared_ptr<Texture> HeadlessTextures::renderText(const std::string& text, const std::string& fontPath,
                                                      float size, Color3B) {
    // A pipe in the font's place would block the open.
    std::error_code ec;
    // With an error code the file check returns false on failure instead of throwing.
    if (!std::filesystem::is_regular_file(fontPath, ec) || !std::ifstream(fontPath, std::ios::binary))
        return nullptr;
    auto texture = std::make_shared<Texture>();
    texture->name = text;
    // "Play" at size 20 gives 0.5 * 20 * 4 = 40 wide and 24 high; empty text still gives a
    // texture, of width 0.
    texture->width = static_cast<int>(std::lround(0.5 * size * static_cast<double>(codePoints(text))));
    texture->height = static_cast<int>(std::lround(1.2 * size));
    return texture;
}

}  // namespace eng
