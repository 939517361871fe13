#pragma once

#include <string_view>
#include <vector>

// Splits a text at every separator, empty parts included: n separators give n + 1 parts.
std::vector<std::string_view> splitAll(std::string_view text, char separator);
