#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The names of the game's maps, in UTF-8; an entry's position is the map number the game knows it by.
inline constexpr std::size_t mapCount = 179;
extern const std::array<std::string_view, mapCount> mapNames;
