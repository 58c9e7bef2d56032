/*
 * Checks a PNG's first 24 bytes and reads its size from them, without decoding.
 */
#include "engine/platform/sdl/png_header.h"

#include <algorithm>
#include <array>

namespace eng {

namespace {

// Widened before shifting, so a top byte of 0x80 or more cannot overflow int; bytes 0, 0, 1, 0
// give 256.
std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

}  // namespace

PngCheck checkPngHeader(std::span<const std::uint8_t> bytes, std::uint32_t& width, std::uint32_t& height) {
    static constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr std::array<std::uint8_t, 4> ihdr{'I', 'H', 'D', 'R'};
    // Signature, chunk length, "IHDR", width, height.
    if (bytes.size() < 24 || !std::equal(signature.begin(), signature.end(), bytes.begin()) ||
        !std::equal(ihdr.begin(), ihdr.end(), bytes.begin() + 12))
        return PngCheck::NotPng;
    // Written even when the size is then refused, but left untouched on NotPng.
    width = bigEndian32(bytes.data() + 16);
    height = bigEndian32(bytes.data() + 20);
    // A zero side also reports TooLarge; 4096 passes, 4097 does not.
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide)
        return PngCheck::TooLarge;
    return PngCheck::Ok;
}

}  // namespace eng
