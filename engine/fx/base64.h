#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

// Standard base64 (RFC 4648 alphabet). Whitespace anywhere is skipped and padding is optional; any
// other stray character gives nothing.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);

}  // namespace eng
