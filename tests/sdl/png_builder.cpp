/*
 * Builds PNG files in memory from a layout whose sample function supplies the pixel values.
 * Samples are packed into rows, the rows deflated as one stream, and the stream wrapped in chunks
 * between the signature and IEND. The pieces can also be called alone to put a file together by
 * hand. Values are written as given, without checking that they make a valid image.
 */
#include "png_builder.h"

#include <zlib.h>

#include <algorithm>

namespace sdltest {

namespace {

void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

// Greyscale (0) and palette (3) images fall to the default, one sample per pixel.
int channelsOf(int colour) {
    switch (colour) {
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        default:
            return 1;
    }
}

// The rows of one pass (the whole image when not interlaced), each with filter byte 0.
void appendRows(Bytes& raw, const PngLayout& s, int x0, int y0, int dx, int dy) {
    const int channels = channelsOf(s.colour);
    for (int y = y0; y < s.height; y += dy) {
        // A pass without columns writes no rows, not even their filter bytes: at width 4, the pass
        // starting at x 4 adds nothing.
        if (x0 >= s.width) return;
        raw.push_back(0);
        unsigned bits = 0, filled = 0;
        for (int x = x0; x < s.width; x += dx)
            for (int c = 0; c < channels; ++c) {
                const unsigned v = s.sample(x, y, c) & ((1u << s.depth) - 1);
                if (s.depth == 16) {
                    raw.push_back(std::uint8_t(v >> 8));
                    raw.push_back(std::uint8_t(v));
                    continue;
                }
                // The first sample ends up in the highest bits: at depth 2, samples 1, 2, 3, 0
                // make 01101100, or 0x6c. Depths 1, 2, 4 and 8 divide a byte, so filled reaches
                // exactly 8.
                bits = (bits << s.depth) | v;
                filled += unsigned(s.depth);
                if (filled == 8) {
                    raw.push_back(std::uint8_t(bits));
                    bits = filled = 0;
                }
            }
        // Each row starts on a fresh byte, so leftover bits move to the top: 101 at depth 1
        // becomes 0xa0.
        if (filled > 0) raw.push_back(std::uint8_t(bits << (8 - filled)));
    }
}

}  // namespace

// The length counts the data alone, while the checksum covers the type and the data.
void appendChunk(Bytes& out, const std::string& type, const Bytes& data) {
    put32(out, std::uint32_t(data.size()));
    Bytes body(type.begin(), type.end());
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, std::uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

Bytes pngSignature() {
    return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
}

Bytes ihdr(std::uint32_t width, std::uint32_t height, int depth, int colour, int interlace) {
    Bytes h;
    put32(h, width);
    put32(h, height);
    h.insert(h.end(), {std::uint8_t(depth), std::uint8_t(colour), 0, 0, std::uint8_t(interlace)});
    return h;
}

Bytes deflated(const Bytes& raw) {
    uLongf size = compressBound(uLong(raw.size()));
    Bytes packed(size);
    compress2(packed.data(), &size, raw.data(), uLong(raw.size()), 9);
    packed.resize(size);
    return packed;
}

// Feeds one block of zeros again and again, so the raw bytes are never held at once, however large
// count is.
Bytes deflatedZeros(std::uint64_t count) {
    z_stream z{};
    deflateInit(&z, 1);
    const Bytes zeros(1 << 20, 0);
    Bytes out;
    std::uint8_t buffer[1 << 16];
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        const std::uint64_t now = std::min<std::uint64_t>(count, zeros.size());
        z.next_in = const_cast<Bytef*>(zeros.data());
        z.avail_in = uInt(now);
        count -= now;
        do {
            z.next_out = buffer;
            z.avail_out = sizeof buffer;
            // The count is already reduced by this block, so 0 marks the last one; a count of 0
            // gives a complete, empty stream.
            status = deflate(&z, count == 0 ? Z_FINISH : Z_NO_FLUSH);
            out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

Bytes buildPng(const PngLayout& s) {
    Bytes out = pngSignature();
    appendChunk(
        out, "IHDR",
        ihdr(std::uint32_t(s.width), std::uint32_t(s.height), s.depth, s.colour, s.interlaced ? 1 : 0));
    if (!s.palette.empty()) appendChunk(out, "PLTE", s.palette);
    if (!s.transparency.empty()) appendChunk(out, "tRNS", s.transparency);
    Bytes raw;
    if (!s.interlaced) {
        appendRows(raw, s, 0, 0, 1, 1);
    } else {
        static constexpr int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& p : kPass) appendRows(raw, s, p[0], p[1], p[2], p[3]);
    }
    appendChunk(out, "IDAT", deflated(raw));
    appendChunk(out, "IEND", {});
    return out;
}

}  // namespace sdltest
