#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/gfx/png_check.h"

namespace eng {

// Only 8-bit RGB and RGBA without interlacing or a transparent colour (what the asset build writes) are
// unfiltered here; a full decoder reads any other kind. checkPngHeader's report is enough to tell,
// except for the transparent colour, which checkPng's report tells.
bool pngRowsReadable(const PngReport& report);

// The order of a pixel's four bytes in memory. The software renderer copies images laid out as its
// surface (blue, green, red, alpha) as they are, any other with a swap of red and blue at every pixel.
enum class PixelOrder { Rgba, Bgra };

// Unfilters the rows checkPng inflates into straight RGBA, four bytes a pixel (an image without an alpha
// channel in opaqueOrder, its alpha 255; one with alpha in alphaOrder): row y at out + y · pitch, as
// they come. Rows beyond the header's height are ignored.
class RgbaRows : public PngRowSink {
  public:
    RgbaRows(const PngReport& header, std::uint8_t* out, std::size_t pitch,
             PixelOrder opaqueOrder = PixelOrder::Rgba, PixelOrder alphaOrder = PixelOrder::Rgba);
    void row(const std::uint8_t* filtered, std::size_t bytes) override;
    // Every row of the header's height came.
    bool complete() const { return y_ == height_; }
    // Every pixel's alpha is 255.
    bool opaque() const { return alpha_ == 255; }
    // The largest rectangle of pixels whose alpha is 255 (pixels, origin top left; empty when none is).
    Rect opaqueInside() const { return opaqueInside_; }

  private:
    std::uint8_t* out_;
    std::size_t pitch_, width_, height_, channels_;
    // Where red and blue go in an output pixel of an image without alpha.
    std::size_t red_, blue_;
    // Red and blue of an image with alpha are swapped once a row is unfiltered; the next row is
    // unfiltered against the row as it was (kept in prior_).
    bool swapAlpha_;
    std::size_t y_ = 0;
    std::uint8_t alpha_ = 255;
    std::vector<std::uint8_t> line_, prior_;
    // For each column, how many rows up to this one are opaque there; columns of a rectangle growing.
    std::vector<std::size_t> opaqueAbove_;
    std::vector<std::pair<std::size_t, std::size_t>> open_;
    Rect opaqueInside_;
    void growOpaqueInside();
};

}  // namespace eng
