#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// How the number boxes are read: white space at both ends removed, one optional sign, ASCII digits
// only, within the signed 32-bit range. Anything else is none.
std::optional<std::int32_t> readNumber(std::string_view text);
