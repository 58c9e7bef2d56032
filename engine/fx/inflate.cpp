#include "engine/fx/inflate.h"

#include <zlib.h>

#include <algorithm>

namespace eng {

std::optional<std::vector<std::uint8_t>> inflateData(std::span<const std::uint8_t> packed,
                                                     std::size_t maxBytes) {
    z_stream stream{};
    // 15 window bits, +32: accept either a gzip or a zlib header.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::nullopt;
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    std::vector<std::uint8_t> out;
    int status = Z_OK;
    // Z_BUF_ERROR (input ended early) or any fault ends the loop as well as the stream's end.
    while (status == Z_OK) {
        std::size_t used = out.size();
        if (used >= maxBytes + 1) break;
        std::size_t grow = std::min<std::size_t>(64 * 1024, maxBytes + 1 - used);
        out.resize(used + grow);
        stream.next_out = out.data() + used;
        stream.avail_out = static_cast<uInt>(grow);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(used + grow - stream.avail_out);
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END || out.size() > maxBytes) return std::nullopt;
    return out;
}

}  // namespace eng
