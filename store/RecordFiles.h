#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace store {

// The whole content of a file; none on any failure.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path);

// Replaces the content of path (mode 0600 when new) with bytes, through a temporary file in the same
// folder that is locked while it is written, flushed to disk and renamed over path. On failure path keeps
// its earlier content and the temporary file is removed; returns false.
bool replaceFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// True for the name that replaceFile gives its temporary files: a dot, the name of the file it replaces,
// ".tmp-" and six letters or digits.
bool isTemporaryName(std::string_view fileName);

// Removes the temporary files of replaceFile in folder that no replaceFile still writes, which a process
// left behind when it ended between making one and renaming it. Every other file stays.
void removeLeftoverTemporaries(const std::filesystem::path& folder);

} // namespace store
