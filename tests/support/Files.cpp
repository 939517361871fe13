#include "support/Files.h"

#include <fstream>
#include <sstream>

namespace testsupport {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Unlike an iterator over the buffer, this takes a failed read (a process gone from /proc) as the end.
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string> fileLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace testsupport
