/*
 * Writes a minimal PNG by hand: signature, header, one zlib-compressed block of grey rows, and end
 * mark.
 */
#include "tests/engine/png_files.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace test {

namespace {

void put32(std::string& out, std::uint32_t v) {
    // The highest byte goes first, as PNG requires: 100 becomes 00 00 00 64 in hex.
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void chunk(std::string& out, const char* type, const std::string& data) {
    // The length counts the data alone, while the checksum below also covers the four letters of
    // the type.
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    put32(out, static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

void writePng(const std::filesystem::path& file, int width, int height) {
    std::string ihdr;
    put32(ihdr, static_cast<std::uint32_t>(width));
    put32(ihdr, static_cast<std::uint32_t>(height));
    ihdr += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit greyscale
    // Every row has one extra byte in front for its filter, so a 10 × 10 image takes 110 bytes.
    std::vector<Bytef> raw(static_cast<std::size_t>((width + 1) * height), 0x80);
    for (int y = 0; y < height; ++y) raw[static_cast<std::size_t>(y * (width + 1))] = 0;  // filter: none
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<Bytef> packed(packedSize);
    // On entry packedSize is the room available; compress() lowers it to the bytes written, which
    // sets the length of IDAT.
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
    chunk(png, "IEND", "");
    std::ofstream(file, std::ios::binary) << png;
}

}  // namespace test
