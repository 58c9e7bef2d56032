/*
 * Turns filtered PNG rows into four-byte pixels in the caller's buffer, one row for each call of
 * row(). A row is unfiltered against the one before it, so rows must arrive from the top down. For
 * an image with alpha the same pass notes whether all pixels are opaque and grows the largest
 * opaque rectangle.
 */
#include "engine/gfx/png_pixels.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace eng {

namespace {

int channelsOf(int colour) {
    return colour == 6 ? 4 : 3;
}

// The prediction is a + b - c and the neighbour nearest to it wins, ties going to a, then b. For a
// = 10, b = 20, c = 12 it is 18: the distances are 8, 2 and 6, so b is returned.
std::uint8_t paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return std::uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes one row's filter in place; prior is the row above, already unfiltered (zeros for the first).
// The first pixel, with nothing to its left, is done apart, so the loops over the rest test nothing.
void unfilter(int filter, std::uint8_t* row, const std::uint8_t* prior, std::size_t n, std::size_t bpp) {
    switch (filter) {
        case 1:
            // Goes left to right because row[i - bpp] must already be unfiltered. Sums wrap at
            // 256: 200 + 100 gives 44.
            for (std::size_t i = bpp; i < n; ++i) row[i] = std::uint8_t(row[i] + row[i - bpp]);
            break;
        case 2:
            for (std::size_t i = 0; i < n; ++i) row[i] = std::uint8_t(row[i] + prior[i]);
            break;
        case 3:
            for (std::size_t i = 0; i < bpp; ++i) row[i] = std::uint8_t(row[i] + prior[i] / 2);
            for (std::size_t i = bpp; i < n; ++i)
                row[i] = std::uint8_t(row[i] + (row[i - bpp] + prior[i]) / 2);
            break;
        case 4:
            // With a and c zero, paeth yields b, so the byte above is simply added.
            for (std::size_t i = 0; i < bpp; ++i) row[i] = std::uint8_t(row[i] + prior[i]);
            for (std::size_t i = bpp; i < n; ++i)
                row[i] = std::uint8_t(row[i] + paeth(row[i - bpp], prior[i], prior[i - bpp]));
            break;
        default:
            break;
    }
}

}  // namespace

bool pngRowsReadable(const PngReport& report) {
    return report.verdict == PngVerdict::Ok && report.depth == 8 && !report.interlaced &&
           (report.colour == 2 || report.colour == 6) && !report.transparency;
}

RgbaRows::RgbaRows(const PngReport& header, std::uint8_t* out, std::size_t pitch, PixelOrder opaqueOrder,
                   PixelOrder alphaOrder)
    : out_(out),
      pitch_(pitch),
      width_(header.width),
      height_(header.height),
      channels_(std::size_t(channelsOf(header.colour))),
      red_(opaqueOrder == PixelOrder::Rgba ? 0 : 2),
      blue_(opaqueOrder == PixelOrder::Rgba ? 2 : 0),
      swapAlpha_(alphaOrder == PixelOrder::Bgra),
      line_(width_ * channels_),
      prior_(width_ * channels_, 0),
      opaqueAbove_(width_, 0) {
    if (channels_ == 3) opaqueInside_ = Rect(0, 0, float(width_), float(height_));
}

// The largest rectangle of ones under a histogram of the opaque runs above each column ending at this
// row, by the usual stack of columns whose run is still rising.
void RgbaRows::growOpaqueInside() {
    open_.clear();
    for (std::size_t x = 0; x <= width_; ++x) {
        // The extra column past the end has height 0, which closes every run still open.
        const std::size_t h = x < width_ ? opaqueAbove_[x] : 0;
        std::size_t start = x;
        while (!open_.empty() && open_.back().second >= h) {
            const auto [from, tall] = open_.back();
            open_.pop_back();
            if (float(tall * (x - from)) > opaqueInside_.size.width * opaqueInside_.size.height)
                opaqueInside_ = Rect(float(from), float(y_ + 1 - tall), float(x - from), float(tall));
            // The shorter run reaches back over the taller one just closed. Heights 2, 3, 1 close
            // 3 × 1, then 2 × 2 from column 0, and leave a run of height 1 starting there.
            start = from;
        }
        if (h > 0) open_.emplace_back(start, h);
    }
}

void RgbaRows::row(const std::uint8_t* filtered, std::size_t bytes) {
    const std::size_t stride = line_.size();
    // A row of the wrong length is dropped without advancing y_.
    if (y_ >= height_ || bytes != stride + 1) return;
    std::uint8_t* out = out_ + y_ * pitch_;
    if (channels_ == 4) {
        // Unfiltered where it goes: the row above is the surface's.
        std::memcpy(out, filtered + 1, stride);
        // For the first row prior_ is still zeros; with swapAlpha_ it later holds the row above as
        // it was before its swap.
        unfilter(filtered[0], out, y_ == 0 || swapAlpha_ ? prior_.data() : out - pitch_, stride, channels_);
        if (swapAlpha_) std::memcpy(prior_.data(), out, stride);
        for (std::size_t x = 0; x < width_; ++x) {
            if (swapAlpha_) std::swap(out[4 * x], out[4 * x + 2]);
            const std::uint8_t a = out[4 * x + 3];
            alpha_ &= a;
            opaqueAbove_[x] = a == 255 ? opaqueAbove_[x] + 1 : 0;
        }
        growOpaqueInside();
        ++y_;
        return;
    }
    std::memcpy(line_.data(), filtered + 1, stride);
    unfilter(filtered[0], line_.data(), prior_.data(), stride, channels_);
    for (std::size_t x = 0; x < width_; ++x) {
        const std::uint8_t* p = line_.data() + 3 * x;
        out[4 * x + red_] = p[0];
        out[4 * x + 1] = p[1];
        out[4 * x + blue_] = p[2];
        out[4 * x + 3] = 255;
    }
    // The finished row becomes the next one's prior; the old buffer is overwritten whole by the
    // next memcpy.
    line_.swap(prior_);
    ++y_;
}

}  // namespace eng
