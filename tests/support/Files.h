#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// Whole files read and written as bytes, and read as lines: nothing (no lines) when they cannot be read.
std::string readFile(const std::filesystem::path& path);
std::vector<std::string> fileLines(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

} // namespace testsupport
