// A PNG is checked whole before a decoder sees it: a file cut inside a chunk once made the decoder read
// past its end for ever, and library warnings and errors went straight to stderr. A file that passes
// is handed on reduced to the chunks the decoder needs, so it has nothing to warn about.
#include "engine/gfx/png_check.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <optional>

namespace eng {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

void putBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

PngReport refuse(PngVerdict verdict, std::string problem) {
    PngReport r;
    r.verdict = verdict;
    r.problem = std::move(problem);
    return r;
}

struct Header {
    std::uint32_t width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    int channels = 0;
};

// Colour types and the bit depths each allows; channels per pixel.
struct ColourType {
    int type;
    int channels;
    std::initializer_list<int> depths;
};
const ColourType kColourTypes[] = {
    {0, 1, {1, 2, 4, 8, 16}}, {2, 3, {8, 16}}, {3, 1, {1, 2, 4, 8}}, {4, 2, {8, 16}}, {6, 4, {8, 16}},
};

// Returns the problem, or nothing when the fields are good. d must point at the 13 data bytes of
// the header chunk; width and height in its first 8 are skipped, as checkPng takes them from the
// report of checkPngHeader.
std::optional<std::string> readHeaderFields(const std::uint8_t* d, Header& h) {
    h.depth = d[8];
    h.colour = d[9];
    h.interlace = d[12];
    for (const ColourType& c : kColourTypes)
        if (c.type == h.colour && std::find(c.depths.begin(), c.depths.end(), h.depth) != c.depths.end())
            h.channels = c.channels;
    if (h.channels == 0)
        return "its header gives colour type " + std::to_string(h.colour) + " with bit depth " +
               std::to_string(h.depth);
    if (d[10] != 0 || d[11] != 0 || h.interlace > 1) return std::string("its header names an unknown method");
    return std::nullopt;
}

struct Chunk {
    std::string type;
    // Points into the bytes given to checkPng, so a chunk kept for later, as palette and
    // transparency are, is valid only while those bytes stay in place.
    const std::uint8_t* data;
    std::uint32_t length;
};

bool isLetter(std::uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The rows of the image data: one filter byte and the packed pixels per row, seven passes when
// interlaced (passes with no pixels have no rows).
struct Pass {
    std::uint64_t rows, rowBytes;
};

std::vector<Pass> passesOf(const Header& h) {
    static constexpr int kStart[2][7] = {{0, 4, 0, 2, 0, 1, 0}, {0, 0, 4, 0, 2, 0, 1}};
    static constexpr int kStep[2][7] = {{8, 8, 4, 4, 2, 2, 1}, {8, 8, 8, 4, 4, 2, 2}};
    // Rounded up to whole bytes: 10 pixels of one channel at depth 1 take (10 + 7) / 8 = 2 bytes.
    auto rowBytes = [&](std::uint64_t pixels) {
        return (pixels * std::uint64_t(h.channels * h.depth) + 7) / 8;
    };
    if (h.interlace == 0) return {{h.height, rowBytes(h.width)}};
    std::vector<Pass> passes;
    for (int p = 0; p < 7; ++p) {
        // The distance from the pass's first column to the edge, divided by the step and rounded
        // up. For width 5, pass 1 (start 4, step 8) gets (1 + 7) / 8 = 1 pixel. The comparison
        // keeps the unsigned subtraction from wrapping on narrower images.
        const std::uint64_t w = h.width > std::uint32_t(kStart[0][p])
                                    ? (h.width - kStart[0][p] + kStep[0][p] - 1) / kStep[0][p]
                                    : 0;
        const std::uint64_t rows = h.height > std::uint32_t(kStart[1][p])
                                       ? (h.height - kStart[1][p] + kStep[1][p] - 1) / kStep[1][p]
                                       : 0;
        // RowWalk would look for filter bytes in an empty pass and misread the pass after it.
        if (w > 0 && rows > 0) passes.push_back({rows, rowBytes(w)});
    }
    return passes;
}

// Walks the inflated rows as they come, checking each filter byte.
class RowWalk {
  public:
    explicit RowWalk(std::vector<Pass> passes) : passes_(std::move(passes)) {}
    // False when a row has an unknown filter or there are more bytes than rows.
    bool take(const std::uint8_t* p, std::size_t n) {
        // The position survives between calls, so a buffer may end anywhere in a row. With left_
        // at 0 the next byte is a filter byte; otherwise left_ counts the pixel bytes the row
        // still needs. Two rows of 3 bytes take 2 * (1 + 3) = 8 bytes, and a ninth returns false.
        while (n > 0) {
            if (pass_ >= passes_.size()) return false;
            if (left_ == 0) {
                if (*p > 4) return false;
                left_ = passes_[pass_].rowBytes;
                ++p;
                --n;
                continue;
            }
            const std::uint64_t used = std::min<std::uint64_t>(left_, n);
            p += used;
            n -= std::size_t(used);
            left_ -= used;
            if (left_ == 0 && ++row_ == passes_[pass_].rows) {
                row_ = 0;
                ++pass_;
            }
        }
        return true;
    }
    bool complete() const { return pass_ >= passes_.size(); }

  private:
    std::vector<Pass> passes_;
    std::size_t pass_ = 0;
    std::uint64_t row_ = 0, left_ = 0;
};

// Inflates the joined image data in pieces of up to 64 KB and returns the first problem or
// nothing. Rows go to the sink while later ones are still unchecked, so it may have received rows
// of an image that is refused in the end.
std::optional<std::string> checkImageData(const std::vector<std::uint8_t>& packed, const Header& h,
                                          PngRowSink* sink) {
    if (packed.empty()) return std::string("it has no image data");
    const std::vector<Pass> passes = passesOf(h);
    RowWalk rows(passes);
    // Rows for the sink, put together across the inflater's output buffers.
    std::vector<std::uint8_t> line(sink && h.interlace == 0 ? std::size_t(passes[0].rowBytes + 1) : 0);
    std::size_t filled = 0;
    // The sink gets each row with its filter byte in front and the filter not undone, in a buffer
    // the next row overwrites. If 4 bytes of a 10-byte row ended the last piece, the next 6
    // complete it. With no sink or an interlaced image, line is empty and feed must not be called,
    // as k would stay 0.
    auto feed = [&](const std::uint8_t* p, std::size_t n) {
        while (n > 0) {
            const std::size_t k = std::min(n, line.size() - filled);
            std::copy(p, p + k, line.begin() + long(filled));
            filled += k;
            p += k;
            n -= k;
            if (filled == line.size()) {
                sink->row(line.data(), line.size());
                filled = 0;
            }
        }
    };
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::string("the inflater cannot start");
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = uInt(packed.size());
    std::array<std::uint8_t, 64 * 1024> buffer;
    // Problems are stored rather than returned from here on, so that inflateEnd is reached and
    // frees the inflater's memory.
    std::optional<std::string> problem;
    int status = Z_OK;
    while (!problem && status == Z_OK) {
        z.next_out = buffer.data();
        z.avail_out = uInt(buffer.size());
        status = inflate(&z, Z_NO_FLUSH);
        const std::size_t produced = buffer.size() - z.avail_out;
        // Checked before the sink is fed, so it gets no byte beyond the last row. Data that
        // unpacks to far more than the picture also stops here, at the first piece with a surplus
        // byte.
        if (!rows.take(buffer.data(), produced))
            problem = "its image data has a bad row or more rows than its size";
        else if (!line.empty())
            feed(buffer.data(), produced);
        if (status == Z_BUF_ERROR && z.avail_in == 0) problem = "it is cut short in its image data";
    }
    // Reaching Z_STREAM_END includes the inflater's own check of the data's checksum. z.msg can be
    // null, hence the substitute text.
    if (!problem && status != Z_STREAM_END)
        problem = std::string("its image data is damaged (") + (z.msg ? z.msg : "inflate failed") + ")";
    if (!problem && !rows.complete()) problem = "its image data ends before its last row";
    if (!problem && z.avail_in > 0) problem = "it has more image data after the image's end";
    inflateEnd(&z);
    return problem;
}

// The length counts the data alone while the checksum covers type and data, so start is taken
// after the length is written. type must have four characters.
void appendChunk(std::vector<std::uint8_t>& out, const char* type, std::span<const std::uint8_t> data) {
    putBigEndian32(out, std::uint32_t(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian32(out, std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// Transparency the decoder accepts without a warning, or none.
bool usableTransparency(const Chunk& t, const Header& h, std::uint32_t paletteEntries) {
    // Each sample is stored in two bytes whatever the depth. At depth 4 the largest is 15, so a
    // stored 16 makes the chunk unusable.
    const std::uint32_t maxSample = h.depth == 16 ? 0xFFFF : (1u << h.depth) - 1;
    auto samplesFit = [&](std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i)
            if ((std::uint32_t(t.data[2 * i]) << 8 | t.data[2 * i + 1]) > maxSample) return false;
        return true;
    };
    switch (h.colour) {
        case 0:
            return t.length == 2 && samplesFit(1);
        case 2:
            return t.length == 6 && samplesFit(3);
        case 3:
            return t.length >= 1 && t.length <= paletteEntries;
        default:
            return false;
    }
}

}  // namespace

// Judges a file by its first bytes, so a short read is enough to learn its sizes. 24 bytes give
// width and height; from 29 on, depth, colour and interlacing are filled in too. The header
// chunk's own checksum is left to checkPng.
PngReport checkPngHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
        return refuse(PngVerdict::NotPng, "it is not a PNG file");
    if (bytes.size() < 24) return refuse(PngVerdict::Broken, "it is cut short in its header");
    if (bigEndian32(bytes.data() + 8) != 13 || !std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR"))
        return refuse(PngVerdict::Broken, "it does not begin with its header chunk");
    PngReport r;
    r.width = r.fullWidth = bigEndian32(bytes.data() + 16);
    r.height = r.fullHeight = bigEndian32(bytes.data() + 20);
    if (bytes.size() >= 29) {
        r.depth = bytes[24];
        r.colour = bytes[25];
        r.interlaced = bytes[28] != 0;
    }
    auto tooLarge = [](std::uint32_t w, std::uint32_t h) {
        return w > kMaxImageSide || h > kMaxImageSide || std::uint64_t(w) * h > kMaxImagePixels;
    };
    // The trIM chunk is looked for directly after the header chunk: 8 bytes of signature and 8 +
    // 13 + 4 of header chunk make 33. Without one, the full size stays equal to the stored size.
    constexpr std::size_t kTrimAt = 33;
    if (bytes.size() >= kTrimAt + 8 && std::equal(kTrimChunk, kTrimChunk + 4, bytes.begin() + kTrimAt + 4)) {
        const std::uint8_t* trim = bytes.data() + kTrimAt;
        if (bigEndian32(trim) != 16) return refuse(PngVerdict::Broken, "its trIM chunk has the wrong length");
        if (bytes.size() < kPngHeaderBytes)
            return refuse(PngVerdict::Broken, "it is cut short inside its trIM chunk");
        if (std::uint32_t(crc32(0, trim + 4, 20)) != bigEndian32(trim + 24))
            return refuse(PngVerdict::Broken, "its trIM chunk fails its checksum");
        r.fullWidth = bigEndian32(trim + 8);
        r.fullHeight = bigEndian32(trim + 12);
        r.storedX = bigEndian32(trim + 16);
        r.storedY = bigEndian32(trim + 20);
        if (tooLarge(r.fullWidth, r.fullHeight))
            return refuse(PngVerdict::TooLarge, "its trIM chunk gives a size of " +
                                                    std::to_string(r.fullWidth) + " x " +
                                                    std::to_string(r.fullHeight));
        // Added in 64 bits: an offset of 0xFFFFFFFF plus a width of 2 would otherwise wrap to 1
        // and pass.
        if (std::uint64_t(r.storedX) + r.width > r.fullWidth ||
            std::uint64_t(r.storedY) + r.height > r.fullHeight)
            return refuse(PngVerdict::Broken, "its trIM chunk places its pixels outside the image");
    }
    if (r.width == 0 || r.height == 0) {
        r.verdict = PngVerdict::Broken;
        r.problem =
            "its header gives a size of " + std::to_string(r.width) + " x " + std::to_string(r.height);
    } else if (tooLarge(r.width, r.height)) {
        r.verdict = PngVerdict::TooLarge;
        r.problem = std::to_string(r.width) + " x " + std::to_string(r.height) + " pixels, more than " +
                    std::to_string(kMaxImageSide) + " a side or " + std::to_string(kMaxImagePixels) +
                    " in all";
    } else {
        r.verdict = PngVerdict::Ok;
    }
    return r;
}

// Walks the chunks once, testing name, length, checksum and order and joining the image data, then
// has checkImageData unpack it. decodable is written last, so a refused file leaves it as it was.
PngReport checkPng(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>* decodable,
                   PngRowSink* rows) {
    PngReport report = checkPngHeader(bytes);
    if (report.verdict != PngVerdict::Ok) return report;
    auto broken = [](std::string problem) { return refuse(PngVerdict::Broken, std::move(problem)); };

    Header h;
    std::optional<Chunk> palette, transparency;
    std::vector<std::uint8_t> imageData;
    bool seenHeader = false, seenData = false, dataEnded = false, seenEnd = false;
    // at does not pass the end of bytes, which keeps the subtractions below from wrapping. The
    // walk stops at IEND and ignores bytes behind it.
    for (std::size_t at = kSignature.size(); !seenEnd;) {
        if (bytes.size() - at < 8) return broken("it is cut short after " + std::to_string(at) + " bytes");
        const std::uint32_t length = bigEndian32(bytes.data() + at);
        const Chunk chunk{std::string(bytes.begin() + long(at) + 4, bytes.begin() + long(at) + 8),
                          bytes.data() + at + 8, length};
        if (!std::all_of(chunk.type.begin(), chunk.type.end(),
                         [](char c) { return isLetter(std::uint8_t(c)); }))
            return broken("it has a chunk without a name after " + std::to_string(at) + " bytes");
        // Makes sure of the data and its 4-byte checksum, which are read next. The sum is 64 bits
        // wide so that a huge length cannot wrap it.
        if (length > 0x7FFFFFFFu || bytes.size() - at - 8 < std::uint64_t(length) + 4)
            return broken("it is cut short inside its " + chunk.type + " chunk");
        const std::uint32_t stored = bigEndian32(chunk.data + length);
        if (std::uint32_t(crc32(0, bytes.data() + at + 4, uInt(length + 4))) != stored)
            return broken("its " + chunk.type + " chunk fails its checksum");
        at += 12 + std::size_t(length);

        if (!seenHeader) {
            if (chunk.type != "IHDR") return broken("it does not begin with its header chunk");
            if (auto problem = readHeaderFields(chunk.data, h)) return broken(*problem);
            h.width = report.width;
            h.height = report.height;
            seenHeader = true;
            continue;
        }
        // Image data must be one unbroken run of chunks: IDAT, tEXt, IDAT is refused at the second
        // IDAT.
        if (seenData && chunk.type != "IDAT") dataEnded = true;
        if (chunk.type == "IDAT") {
            if (dataEnded) return broken("its image data is split by other chunks");
            seenData = true;
            // Chunk borders may fall anywhere in the compressed stream, so the pieces are joined
            // before inflating.
            imageData.insert(imageData.end(), chunk.data, chunk.data + length);
        } else if (chunk.type == "IEND") {
            seenEnd = true;
        } else if (chunk.type == "PLTE") {
            if (palette || seenData || transparency || h.colour == 0 || h.colour == 4)
                return broken("its palette is out of place");
            // An indexed image may have no more entries than its depth can address: at depth 4
            // that is 16 entries or 48 bytes.
            if (length == 0 || length % 3 != 0 || length / 3 > (h.colour == 3 ? (1u << h.depth) : 256u))
                return broken("its palette has " + std::to_string(length) + " bytes");
            palette = chunk;
        } else if (chunk.type == "tRNS") {
            // A repeated or misplaced transparency chunk is passed over, not refused; the picture
            // can be decoded without it.
            if (!transparency && !seenData && (h.colour != 3 || palette)) transparency = chunk;
        } else if (chunk.type == "IHDR" || (chunk.type[0] & 0x20) == 0) {
            // Bit 0x20 marks a lower-case letter. A capital first letter means that a reader must
            // understand the chunk; others, such as tEXt, are optional and fall through to be
            // dropped.
            return broken("it has a " + chunk.type + " chunk this game cannot read");
        }
    }
    if (h.colour == 3 && !palette) return broken("its palette is missing");
    if (auto problem = checkImageData(imageData, h, rows)) return broken(*problem);
    const std::uint32_t paletteEntries = palette && h.colour == 3 ? palette->length / 3 : 0;
    report.transparency = transparency && usableTransparency(*transparency, h, paletteEntries);

    if (decodable) {
        decodable->assign(kSignature.begin(), kSignature.end());
        // The header's data starts at 16, behind signature, length and name. The trIM chunk is not
        // copied, so the decoder sees the stored size alone; full size and offsets are in the
        // report.
        appendChunk(*decodable, "IHDR", bytes.subspan(16, 13));
        const std::uint32_t entries = palette && h.colour == 3 ? palette->length / 3 : 0;
        if (entries > 0) {
            // Every index the pixels can hold gets an entry, so none of them is out of range.
            std::vector<std::uint8_t> full(palette->data, palette->data + palette->length);
            // A palette of 10 entries at depth 4 grows from 30 bytes to 3 << 4 = 48, the added
            // entries black. It cannot shrink here, as the walk refused larger palettes.
            full.resize(std::size_t(3) << h.depth, 0);
            appendChunk(*decodable, "PLTE", full);
        }
        if (report.transparency) appendChunk(*decodable, "tRNS", {transparency->data, transparency->length});
        appendChunk(*decodable, "IDAT", imageData);
        appendChunk(*decodable, "IEND", {});
    }
    return report;
}

}  // namespace eng
