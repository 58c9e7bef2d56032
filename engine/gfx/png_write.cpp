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
constexpr std::size_t kChannels = 4;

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

// One row in the PNG's byte order (red first).
void rowAsRgba(const RgbaPixels& image, std::uint32_t y, std::uint8_t* out) {
    const std::uint8_t* in = image.pixels + y * image.pitch;
    const std::size_t bytes = std::size_t(image.width) * kChannels;
    if (!image.bgra) {
        std::memcpy(out, in, bytes);
        return;
    }
    for (std::size_t i = 0; i < bytes; i += kChannels) {
        out[i] = in[i + 2];
        out[i + 1] = in[i + 1];
        out[i + 2] = in[i];
        out[i + 3] = in[i + 3];
    }
}

std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return std::uint8_t(a);
    return std::uint8_t(pb <= pc ? b : c);
}

// Filters a row as Paeth (type 4), which suits pictures of soft gradients and flat areas alike; the
// filter byte first. prior is the row above (zeros for the first).
void filterRow(const std::uint8_t* row, const std::uint8_t* prior, std::size_t n, std::uint8_t* out) {
    out[0] = 4;
    for (std::size_t i = 0; i < n; ++i) {
        const int a = i >= kChannels ? row[i - kChannels] : 0;
        const int c = i >= kChannels ? prior[i - kChannels] : 0;
        out[i + 1] = std::uint8_t(row[i] - paeth(a, prior[i], c));
    }
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::vector<std::uint8_t> encodePng(const RgbaPixels& image) {
    std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
    const std::size_t header = openChunk(out, "IHDR");
    putBigEndian32(out, image.width);
    putBigEndian32(out, image.height);
    out.insert(out.end(), {8, 6, 0, 0, 0});
    closeChunk(out, header);

    const std::size_t stride = std::size_t(image.width) * kChannels;
    std::vector<std::uint8_t> row(stride), prior(stride, 0), filtered(stride + 1);
    z_stream z{};
    // The fastest level: a screenshot compresses to about the size the default level gives, with
    // Paeth doing most of the work, in a fraction of the time.
    deflateInit(&z, 1);
    const std::size_t data = openChunk(out, "IDAT");
    auto deflateInto = [&](int flush) {
        do {
            const std::size_t room = 64 * 1024, used = out.size();
            out.resize(used + room);
            z.next_out = out.data() + used;
            z.avail_out = uInt(room);
            deflate(&z, flush);
            out.resize(used + room - z.avail_out);
        } while (z.avail_out == 0);
    };
    for (std::uint32_t y = 0; y < image.height; ++y) {
        rowAsRgba(image, y, row.data());
        filterRow(row.data(), prior.data(), stride, filtered.data());
        z.next_in = filtered.data();
        z.avail_in = uInt(filtered.size());
        deflateInto(Z_NO_FLUSH);
        row.swap(prior);
    }
    deflateInto(Z_FINISH);
    deflateEnd(&z);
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
