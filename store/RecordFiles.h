#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace store {

// The whole content of a file; none on any failure.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path);

// Replaces the content of path (mode 0600 when new) with bytes, through a temporary file in the same
// folder that is flushed to disk and renamed over path. On failure path keeps its earlier content and
// the temporary file is removed; returns false.
bool replaceFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

} // namespace store
