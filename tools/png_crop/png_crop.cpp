// Crops a PNG's transparent margin for the asset package: png_crop IN OUT. The stored pixels keep a
// transparent border of one pixel where the image went on, so filtering at their edges samples what it
// sampled before, and a trIM chunk right after the header gives the image's whole size and where the
// stored pixels sit in it, so the game places, boxes and hits the image as it was drawn. An image with
// nothing to crop (opaque to its edges, or not 8-bit RGBA) is copied as it is.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/gfx/png_check.h"
#include "engine/gfx/png_pixels.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

void chunk(Bytes& out, const char* type, const Bytes& data) {
    put32(out, std::uint32_t(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

struct Box {
    std::uint32_t x0, y0, x1, y1;  // x1, y1 one past
};

// The pixels with any alpha, one pixel wider each way within the image; empty images keep one pixel.
Box kept(const Bytes& rgba, std::uint32_t w, std::uint32_t h) {
    Box b{w, h, 0, 0};
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            if (rgba[(std::size_t(y) * w + x) * 4 + 3] != 0) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1);
                b.y1 = std::max(b.y1, y + 1);
            }
    if (b.x1 == 0) return {0, 0, 1, 1};
    return {b.x0 > 0 ? b.x0 - 1 : 0, b.y0 > 0 ? b.y0 - 1 : 0, std::min(w, b.x1 + 1), std::min(h, b.y1 + 1)};
}

std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return std::uint8_t(a);
    return std::uint8_t(pb <= pc ? b : c);
}

// Each row under the filter whose bytes, read as signed, sum smallest: the usual choice that deflates well.
Bytes filtered(const Bytes& rgba, std::uint32_t fullWidth, const Box& b) {
    const std::size_t n = std::size_t(b.x1 - b.x0) * 4;
    Bytes out, prior(n, 0), row(n);
    std::array<Bytes, 5> tries;
    for (Bytes& t : tries) t.resize(n);
    for (std::uint32_t y = b.y0; y < b.y1; ++y) {
        const std::uint8_t* src = rgba.data() + (std::size_t(y) * fullWidth + b.x0) * 4;
        row.assign(src, src + n);
        std::size_t best = 0;
        std::uint64_t bestSum = ~0ull;
        for (std::size_t f = 0; f < 5; ++f) {
            std::uint64_t sum = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const int a = i >= 4 ? row[i - 4] : 0, up = prior[i], c = i >= 4 ? prior[i - 4] : 0;
                const int predicted = f == 0   ? 0
                                      : f == 1 ? a
                                      : f == 2 ? up
                                      : f == 3 ? (a + up) / 2
                                               : paeth(a, up, c);
                tries[f][i] = std::uint8_t(row[i] - predicted);
                sum += std::uint64_t(std::abs(int(std::int8_t(tries[f][i]))));
            }
            if (sum < bestSum) {
                bestSum = sum;
                best = f;
            }
        }
        out.push_back(std::uint8_t(best));
        out.insert(out.end(), tries[best].begin(), tries[best].end());
        prior = row;
    }
    return out;
}

int fail(const std::string& what) {
    std::fprintf(stderr, "png_crop: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: png_crop IN OUT");
    std::ifstream in(argv[1], std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const eng::PngReport header = eng::checkPngHeader(bytes);
    if (header.verdict != eng::PngVerdict::Ok) return fail(std::string(argv[1]) + ": " + header.problem);
    const std::uint32_t w = header.width, h = header.height;
    Bytes rgba(std::size_t(w) * h * 4);
    eng::RgbaRows rows(header, rgba.data(), std::size_t(w) * 4);
    const bool ours = header.colour == 6 && eng::pngRowsReadable(header);
    const eng::PngReport report = eng::checkPng(bytes, nullptr, ours ? &rows : nullptr);
    if (report.verdict != eng::PngVerdict::Ok) return fail(std::string(argv[1]) + ": " + report.problem);
    if (report.fullWidth != report.width || report.fullHeight != report.height)
        return fail(std::string(argv[1]) + ": already cropped");
    const bool readable = ours && rows.complete();
    const Box b = readable ? kept(rgba, w, h) : Box{0, 0, w, h};
    Bytes out;
    if (b.x0 == 0 && b.y0 == 0 && b.x1 == w && b.y1 == h) {
        out = bytes;
    } else {
        out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        Bytes header;
        put32(header, b.x1 - b.x0);
        put32(header, b.y1 - b.y0);
        header.insert(header.end(), {8, 6, 0, 0, 0});
        chunk(out, "IHDR", header);
        Bytes trim;
        for (const std::uint32_t v : {w, h, b.x0, b.y0}) put32(trim, v);
        chunk(out, eng::kTrimChunk, trim);
        const Bytes raw = filtered(rgba, w, b);
        uLongf packedSize = compressBound(uLong(raw.size()));
        Bytes packed(packedSize);
        if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9) != Z_OK)
            return fail(std::string(argv[1]) + ": cannot deflate");
        packed.resize(packedSize);
        chunk(out, "IDAT", packed);
        chunk(out, "IEND", {});
    }
    const std::string tmp = std::string(argv[2]) + ".part";
    {
        std::ofstream o(tmp, std::ios::binary);
        o.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
        if (!o) return fail(std::string("cannot write ") + tmp);
    }
    if (std::rename(tmp.c_str(), argv[2]) != 0) return fail(std::string("cannot write ") + argv[2]);
    return 0;
}
