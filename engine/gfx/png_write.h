#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Four bytes a pixel, row y at pixels + y · pitch: red, green, blue, alpha in that order, or blue,
// green, red, alpha (an ARGB surface on a little-endian machine).
struct RgbaPixels {
    const std::uint8_t* pixels = nullptr;
    std::size_t pitch = 0;
    std::uint32_t width = 0, height = 0;
    bool bgra = false;
    // A picture of the screen: drawn over an opaque clear, it is opaque, whatever alpha blending left
    // (SDL's rounding leaves 254 at translucent edges).
    bool screen = false;
};

// An 8-bit PNG of the pixels (RGB for a screen or when every pixel is opaque, else RGBA), compressed
// for speed: screenshots are written while a run waits.
std::vector<std::uint8_t> encodePng(const RgbaPixels& image);

// encodePng written to path; false with what went wrong in words ("No space left on device").
bool writePng(const std::string& path, const RgbaPixels& image, std::string& problem);

}  // namespace eng
