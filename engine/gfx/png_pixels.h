#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/gfx/png_check.h"

namespace eng {

// The rows checkPng inflated, unfiltered into straight RGBA, four bytes a pixel, rows top to bottom.
// Only 8-bit RGB and RGBA without interlacing or a transparent colour (what the asset build writes);
// false for any other kind, which a full decoder then reads.
bool pngRowsReadable(const PngReport& report);
// Writes the report's width × height pixels to out, row y at out + y · pitch; false (nothing written
// past what fits) when the rows are not of a readable kind or not as many as the header says.
// opaque, when given, tells whether every pixel's alpha is 255.
bool pngRowsToRgba(const PngReport& report, std::span<const std::uint8_t> rows, std::uint8_t* out,
                   std::size_t pitch, bool* opaque = nullptr);

}  // namespace eng
