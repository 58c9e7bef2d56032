/*
 * Decodes base64 through a 256-entry table built at compile time, gathering four 6-bit values into
 * three bytes and flushing a shorter last group at the end.
 */
#include "engine/fx/base64.h"

#include <array>

namespace eng {
namespace {

constexpr std::int8_t kSkip = -2, kBad = -1;

constexpr std::array<std::int8_t, 256> makeTable() {
    std::array<std::int8_t, 256> table{};
    table.fill(kBad);
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        table[static_cast<unsigned char>(alphabet[i])] = std::int8_t(i);
    for (char c : std::string_view(" \t\r\n")) table[static_cast<unsigned char>(c)] = kSkip;
    return table;
}

constexpr auto kTable = makeTable();

}  // namespace

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
    std::vector<std::uint8_t> out;
    // A starting size only: an unpadded tail can add one or two bytes more.
    out.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int count = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != '='; ++i) {
        std::int8_t v = kTable[static_cast<unsigned char>(text[i])];
        if (v == kSkip) continue;
        if (v == kBad) return std::nullopt;
        // The first character ends up highest: "TWFu" gives 19, 22, 5, 46, packed as 0x4D616E, the
        // bytes of "Man".
        bits = (bits << 6) | std::uint32_t(v);
        if (++count == 4) {
            out.push_back(std::uint8_t(bits >> 16));
            out.push_back(std::uint8_t(bits >> 8));
            out.push_back(std::uint8_t(bits));
            bits = 0;
            count = 0;
        }
    }
    // Only padding and whitespace may follow the first '='.
    for (; i < text.size(); ++i) {
        if (text[i] != '=' && kTable[static_cast<unsigned char>(text[i])] != kSkip) return std::nullopt;
    }
    if (count == 1) return std::nullopt;  // six bits cannot end a byte
    // Two characters carry 12 bits, so the low 4 are dropped: "TQ" gives 1232, and 1232 >> 4 is
    // 77, "M". Three carry 18 bits and drop 2.
    if (count == 2) out.push_back(std::uint8_t(bits >> 4));
    if (count == 3) {
        out.push_back(std::uint8_t(bits >> 10));
        out.push_back(std::uint8_t(bits >> 2));
    }
    return out;
}

}  // namespace eng
