#include "engine/gfx/png_write.h"

#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace eng {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

void putBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

// Appends a chunk whose data are already at out's end, from dataStart on: its length before them and
// its checksum after.
void closeChunk(std::vector<std::uint8_t>& out, std::size_t lengthAt) {
    const std::size_t dataStart = lengthAt + 8;
    const std::uint32_t length = std::uint32_t(out.size() - dataStart);
    for (int i = 0; i < 4; ++i) out[lengthAt + std::size_t(i)] = std::uint8_t(length >> (24 - 8 * i));
    const uLong crc = crc32(0, out.data() + lengthAt + 4, uInt(length + 4));
    putBigEndian32(out, std::uint32_t(crc));
}

std::size_t openChunk(std::vector<std::uint8_t>& out, const char* type) {
    const std::size_t at = out.size();
    out.insert(out.end(), 4, 0);
    out.insert(out.end(), type, type + 4);
    return at;
}

bool opaque(const RgbaPixels& image) {
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.pixels + y * image.pitch;
        std::uint8_t alpha = 255;
        for (std::size_t x = 3; x < std::size_t(image.width) * 4; x += 4) alpha &= row[x];
        if (alpha != 255) return false;
    }
    return true;
}

// One row in the PNG's byte order (red first), without alpha when channels is 3.
void rowAsPng(const RgbaPixels& image, std::uint32_t y, std::size_t channels, std::uint8_t* out) {
    const std::uint8_t* in = image.pixels + y * image.pitch;
    const std::size_t red = image.bgra ? 2 : 0, blue = image.bgra ? 0 : 2;
    if (channels == 4 && !image.bgra) {
        std::memcpy(out, in, std::size_t(image.width) * 4);
        return;
    }
    for (std::size_t x = 0; x < image.width; ++x, in += 4, out += channels) {
        out[0] = in[red];
        out[1] = in[1];
        out[2] = in[blue];
        if (channels == 4) out[3] = in[3];
    }
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::vector<std::uint8_t> encodePng(const RgbaPixels& image) {
    // A screenshot is opaque: without its alpha there is a quarter less to compress.
    const std::size_t channels = image.screen || opaque(image) ? 3 : 4;
    std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
    const std::size_t header = openChunk(out, "IHDR");
    putBigEndian32(out, image.width);
    putBigEndian32(out, image.height);
    out.insert(out.end(), {8, std::uint8_t(channels == 3 ? 2 : 6), 0, 0, 0});
    closeChunk(out, header);

    const std::size_t stride = std::size_t(image.width) * channels;
    std::vector<std::uint8_t> row(stride), prior(stride, 0), filtered(stride + 1);
    z_stream z{};
    // zlib's fastest level on rows filtered as Up: a screenshot's large flat areas and soft gradients
    // compress about as well as with the default level and adaptive filters, in a fraction of the time.
    deflateInit(&z, 1);
    const std::size_t data = openChunk(out, "IDAT");
    out.reserve(out.size() + deflateBound(&z, uLong(image.height * (stride + 1))) + 12);
    // The output grows a block at a time, not for each row: every growth fills its new bytes.
    std::size_t written = out.size();
    auto deflateInto = [&](int flush) {
        do {
            constexpr std::size_t kBlock = 64 * 1024;
            if (out.size() - written < kBlock / 4) out.resize(written + kBlock);
            z.next_out = out.data() + written;
            z.avail_out = uInt(out.size() - written);
            deflate(&z, flush);
            written = out.size() - z.avail_out;
        } while (z.avail_out == 0);
    };
    filtered[0] = 2;
    for (std::uint32_t y = 0; y < image.height; ++y) {
        rowAsPng(image, y, channels, row.data());
        for (std::size_t i = 0; i < stride; ++i) filtered[i + 1] = std::uint8_t(row[i] - prior[i]);
        z.next_in = filtered.data();
        z.avail_in = uInt(filtered.size());
        deflateInto(Z_NO_FLUSH);
        row.swap(prior);
    }
    deflateInto(Z_FINISH);
    deflateEnd(&z);
    out.resize(written);
    closeChunk(out, data);
    closeChunk(out, openChunk(out, "IEND"));
    return out;
}

bool writePng(const std::string& path, const RgbaPixels& image, std::string& problem) {
    const std::vector<std::uint8_t> bytes = encodePng(image);
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        problem = std::strerror(errno);
        return false;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
        std::fclose(file.release()) != 0) {
        problem = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace eng
