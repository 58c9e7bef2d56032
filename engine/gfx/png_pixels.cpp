#include "engine/gfx/png_pixels.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace eng {

namespace {

int channelsOf(int colour) {
    return colour == 6 ? 4 : 3;
}

std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return std::uint8_t(a);
    return std::uint8_t(pb <= pc ? b : c);
}

// Undoes one row's filter in place; prior is the row above, already unfiltered (zeros for the first).
void unfilter(int filter, std::uint8_t* row, const std::uint8_t* prior, std::size_t n, std::size_t bpp) {
    switch (filter) {
        case 1:
            for (std::size_t i = bpp; i < n; ++i) row[i] = std::uint8_t(row[i] + row[i - bpp]);
            break;
        case 2:
            for (std::size_t i = 0; i < n; ++i) row[i] = std::uint8_t(row[i] + prior[i]);
            break;
        case 3:
            for (std::size_t i = 0; i < n; ++i)
                row[i] = std::uint8_t(row[i] + ((i >= bpp ? row[i - bpp] : 0) + prior[i]) / 2);
            break;
        case 4:
            for (std::size_t i = 0; i < n; ++i)
                row[i] = std::uint8_t(
                    row[i] + paeth(i >= bpp ? row[i - bpp] : 0, prior[i], i >= bpp ? prior[i - bpp] : 0));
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

bool pngRowsToRgba(const PngReport& report, std::span<const std::uint8_t> rows, std::uint8_t* rgba,
                   std::size_t pitch, bool* opaque) {
    if (!pngRowsReadable(report)) return false;
    const int channels = channelsOf(report.colour);
    const std::size_t w = report.width, h = report.height, stride = w * std::size_t(channels);
    if (rows.size() != h * (stride + 1)) return false;
    std::vector<std::uint8_t> line(stride), prior(stride, 0);
    std::uint8_t allAlpha = 255;
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* in = rows.data() + y * (stride + 1);
        std::memcpy(line.data(), in + 1, stride);
        unfilter(in[0], line.data(), prior.data(), stride, std::size_t(channels));
        std::uint8_t* out = rgba + y * pitch;
        if (channels == 4) {
            std::memcpy(out, line.data(), stride);
            for (std::size_t x = 3; x < stride; x += 4) allAlpha &= line[x];
        } else {
            for (std::size_t x = 0; x < w; ++x) {
                const std::uint8_t* p = line.data() + 3 * x;
                out[4 * x] = p[0];
                out[4 * x + 1] = p[1];
                out[4 * x + 2] = p[2];
                out[4 * x + 3] = 255;
            }
        }
        line.swap(prior);
    }
    if (opaque) *opaque = allAlpha == 255;
    return true;
}

}  // namespace eng
