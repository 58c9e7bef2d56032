#include "engine/gfx/png_pixels.h"

#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace eng {

namespace {

int channelsOf(int colour) {
    return colour == 6 ? 4 : 3;
}

#ifdef __SSE2__
// Paeth a pixel at a time, its channels side by side in 16-bit lanes: the largest share of the
// backgrounds' rows, and a byte at a time the slowest part of their decoding.
void unpaeth(std::uint8_t* row, const std::uint8_t* prior, std::size_t n, std::size_t bpp) {
    const __m128i zero = _mm_setzero_si128();
    auto load = [&](const std::uint8_t* p) {
        std::uint32_t v = 0;
        std::memcpy(&v, p, bpp);
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(v)), zero);
    };
    auto abs16 = [&](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
    auto choose = [](__m128i mask, __m128i yes, __m128i no) {
        return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
    };
    __m128i a = zero, c = zero;
    for (std::size_t i = 0; i < n; i += bpp) {
        const __m128i b = load(prior + i), x = load(row + i);
        const __m128i pa = _mm_sub_epi16(b, c), pb = _mm_sub_epi16(a, c);
        const __m128i da = abs16(pa), db = abs16(pb), dc = abs16(_mm_add_epi16(pa, pb));
        const __m128i least = _mm_min_epi16(da, _mm_min_epi16(db, dc));
        // Ties go to the left, then to the one above, as the format says.
        const __m128i nearest =
            choose(_mm_cmpeq_epi16(least, da), a, choose(_mm_cmpeq_epi16(least, db), b, c));
        a = _mm_and_si128(_mm_add_epi16(x, nearest), _mm_set1_epi16(0xFF));
        c = b;
        const std::uint32_t out = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(a, a)));
        std::memcpy(row + i, &out, bpp);
    }
}
#else
std::uint8_t paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return std::uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

void unpaeth(std::uint8_t* row, const std::uint8_t* prior, std::size_t n, std::size_t bpp) {
    for (std::size_t i = 0; i < bpp; ++i) row[i] = std::uint8_t(row[i] + prior[i]);
    for (std::size_t i = bpp; i < n; ++i)
        row[i] = std::uint8_t(row[i] + paeth(row[i - bpp], prior[i], prior[i - bpp]));
}
#endif

// Undoes one row's filter in place; prior is the row above, already unfiltered (zeros for the first).
// The first pixel, with nothing to its left, is done apart, so the loops over the rest test nothing.
void unfilter(int filter, std::uint8_t* row, const std::uint8_t* prior, std::size_t n, std::size_t bpp) {
    switch (filter) {
        case 1:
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
            unpaeth(row, prior, n, bpp);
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

RgbaRows::RgbaRows(const PngReport& header, std::uint8_t* out, std::size_t pitch, PixelOrder opaqueOrder)
    : out_(out),
      pitch_(pitch),
      width_(header.width),
      height_(header.height),
      channels_(std::size_t(channelsOf(header.colour))),
      red_(opaqueOrder == PixelOrder::Rgba ? 0 : 2),
      blue_(opaqueOrder == PixelOrder::Rgba ? 2 : 0),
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
        const std::size_t h = x < width_ ? opaqueAbove_[x] : 0;
        std::size_t start = x;
        while (!open_.empty() && open_.back().second >= h) {
            const auto [from, tall] = open_.back();
            open_.pop_back();
            if (float(tall * (x - from)) > opaqueInside_.size.width * opaqueInside_.size.height)
                opaqueInside_ = Rect(float(from), float(y_ + 1 - tall), float(x - from), float(tall));
            start = from;
        }
        if (h > 0) open_.emplace_back(start, h);
    }
}

void RgbaRows::row(const std::uint8_t* filtered, std::size_t bytes) {
    const std::size_t stride = line_.size();
    if (y_ >= height_ || bytes != stride + 1) return;
    std::uint8_t* out = out_ + y_ * pitch_;
    if (channels_ == 4) {
        // Unfiltered where it goes: the row above is the surface's.
        std::memcpy(out, filtered + 1, stride);
        unfilter(filtered[0], out, y_ == 0 ? prior_.data() : out - pitch_, stride, channels_);
        for (std::size_t x = 0; x < width_; ++x) {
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
    line_.swap(prior_);
    ++y_;
}

}  // namespace eng
