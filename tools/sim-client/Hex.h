#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace simclient {

std::string toHex(std::span<const std::uint8_t> bytes);

// Accepts either case; throws std::invalid_argument on an odd length or a non-hex character.
std::vector<std::uint8_t> fromHex(std::string_view text);

} // namespace simclient
