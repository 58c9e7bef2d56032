#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace eng {

// Unpacks gzip or zlib data (told apart by their headers). Nothing when the data is damaged or would
// unpack to more than maxBytes.
std::optional<std::vector<std::uint8_t>> inflateData(std::span<const std::uint8_t> packed,
                                                     std::size_t maxBytes);

}  // namespace eng
