#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace eng {

// Largest image side accepted, and the most pixels one image may have: checked in the PNG header
// before anything is decoded, so no file can make the decoder work or allocate for long. The game's
// largest picture is 768 × 1024.
inline constexpr std::uint32_t kMaxImageSide = 4096;
inline constexpr std::uint64_t kMaxImagePixels = 2048ull * 2048;

enum class PngVerdict { Ok, NotPng, TooLarge, Broken };

struct PngReport {
    PngVerdict verdict = PngVerdict::NotPng;
    std::uint32_t width = 0, height = 0;
    // Anything but Ok: what is wrong, in words for a log line ("cut short inside its bKGD chunk").
    std::string problem;
};

// The signature and the IHDR chunk only (the first 24 bytes are enough): Ok, NotPng or TooLarge.
PngReport checkPngHeader(std::span<const std::uint8_t> bytes);

// The whole file: every chunk complete with its checksum, the header's fields consistent, the image
// data inflating to exactly the rows the header promises with valid filter bytes. Its work is bounded
// by the size caps. When Ok, `decodable` receives the image reduced to the chunks a decoder needs
// (header, palette padded to the bit depth, transparency, one data chunk, end), which a decoder reads
// without a warning or an error.
PngReport checkPng(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>* decodable = nullptr);

}  // namespace eng
