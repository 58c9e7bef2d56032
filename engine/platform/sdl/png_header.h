#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace eng {

// Largest image side accepted, checked in the PNG header before anything is decoded.
inline constexpr std::uint32_t kMaxImageSide = 4096;

enum class PngCheck { Ok, NotPng, TooLarge };

// Looks at the signature and the IHDR chunk only: a PNG whose width or height is 0 or above the cap
// is refused before the decoder allocates for it.
PngCheck checkPngHeader(std::span<const std::uint8_t> bytes, std::uint32_t& width, std::uint32_t& height);

}  // namespace eng
