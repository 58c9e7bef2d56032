#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sdltest {

using Bytes = std::vector<std::uint8_t>;

// A PNG of any colour type, bit depth and interlace, written by the test itself so that every kind
// of file a decoder meets can be checked. sample(x, y, channel) gives the raw sample value.
struct PngLayout {
    int width = 8, height = 8;
    int colour = 6, depth = 8;
    bool interlaced = false;
    Bytes palette;       // PLTE data (colour type 3)
    Bytes transparency;  // tRNS data, when not empty
    std::function<unsigned(int x, int y, int channel)> sample = [](int x, int y, int c) {
        return unsigned(x * 37 + y * 11 + c * 5);
    };
};
Bytes buildPng(const PngLayout& layout);

// One chunk with its length and checksum.
void appendChunk(Bytes& out, const std::string& type, const Bytes& data);
Bytes pngSignature();
Bytes ihdr(std::uint32_t width, std::uint32_t height, int depth, int colour, int interlace = 0);
Bytes deflated(const Bytes& raw);
// count zero bytes, deflated without holding them all.
Bytes deflatedZeros(std::uint64_t count);

}  // namespace sdltest
