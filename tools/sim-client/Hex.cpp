/*
 * Converts between bytes and hex text. toHex writes two lowercase digits per byte, high nibble
 * first, and fromHex reads them back in pairs.
 */
#include "sim-client/Hex.h"

#include <stdexcept>

namespace simclient {

namespace {

int digitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // -1 marks a non-hex character, which fromHex turns into std::invalid_argument.
    return -1;
}

} // namespace

std::string toHex(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return text;
}

std::vector<std::uint8_t> fromHex(std::string_view text) {
    // The length is checked first so that text[i + 1] stays in range for every pair. An empty text
    // gives an empty vector.
    if (text.size() % 2 != 0) {
        throw std::invalid_argument("odd number of hex digits in \"" + std::string(text) + "\"");
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digitValue(text[i]);
        const int low = digitValue(text[i + 1]);
        if (high < 0 || low < 0) {
            throw std::invalid_argument("not hex: \"" + std::string(text) + "\"");
        }
        // Example: "aF" gives high 10 and low 15, so the byte 0xAF.
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return bytes;
}

} // namespace simclient
