#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/gfx/texture.h"

namespace eng {

// Largest image side accepted, and the most pixels one image may have: checked in the PNG header
// before anything is decoded, so no file can make the decoder work or allocate for long. The game's
// largest picture is 768 × 1024.
inline constexpr std::uint32_t kMaxImageSide = 4096;
inline constexpr std::uint64_t kMaxImagePixels = 2048ull * 2048;

enum class PngVerdict { Ok, NotPng, TooLarge, Broken };

// The asset build crops each image's transparent margin and says in a "trIM" chunk, right after the
// header, where the stored pixels sit in the image as drawn: the image's whole size and the stored
// rectangle's top left corner. Without the chunk the stored pixels are the whole image.
inline constexpr char kTrimChunk[] = "trIM";

struct PngReport {
    PngVerdict verdict = PngVerdict::NotPng;
    // The stored pixels' size (the header's).
    std::uint32_t width = 0, height = 0;
    // The image as drawn: its whole size and where the stored pixels sit in it (origin top left).
    std::uint32_t fullWidth = 0, fullHeight = 0, storedX = 0, storedY = 0;
    int depth = 0, colour = 0;
    bool interlaced = false;
    // checkPng only: a tRNS chunk the decoder gets (a transparent colour or palette alphas).
    bool transparency = false;
    // Anything but Ok: what is wrong, in words for a log line ("cut short inside its bKGD chunk").
    std::string problem;
};

// Enough of a file's start for checkPngHeader: the signature, the header and the trIM chunk.
inline constexpr std::size_t kPngHeaderBytes = 8 + 25 + 28;

// The signature, the IHDR chunk and a trIM chunk right after it (the first kPngHeaderBytes bytes are
// enough; without the chunk's bytes the image counts as uncropped): Ok, NotPng, Broken or TooLarge.
PngReport checkPngHeader(std::span<const std::uint8_t> bytes);

// The whole file: every chunk complete with its checksum, the header's fields consistent, the image
// data inflating to exactly the rows the header promises with valid filter bytes. Its work is bounded
// by the size caps. When Ok, `decodable` receives the image reduced to the chunks a decoder needs
// (header, palette padded to the bit depth, transparency, one data chunk, end), which a decoder reads
// without a warning or an error, and `rows` gets the image data as it is inflated, so it is inflated
// once.
class PngRowSink;
PngReport checkPng(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>* decodable = nullptr,
                   PngRowSink* rows = nullptr);

// Takes the inflated image data of a non-interlaced PNG one row at a time (its filter byte first), as
// the check inflates it; the check's verdict, afterwards, says whether the rows are to be trusted.
class PngRowSink {
  public:
    virtual ~PngRowSink() = default;
    virtual void row(const std::uint8_t* filtered, std::size_t bytes) = 0;
};

// Gives a texture made from an image with that report its whole size and where its stored pixels sit.
void placeImage(Texture& texture, const PngReport& report);

}  // namespace eng
