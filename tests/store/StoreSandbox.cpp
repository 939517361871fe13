#include "StoreSandbox.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

std::set<std::string> StoreSandbox::storeEntries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(storeFolder())) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::string StoreSandbox::readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void StoreSandbox::writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string StoreSandbox::keyWith(std::string_view prefix) {
    char host[HOST_NAME_MAX + 1] = {};
    ::gethostname(host, sizeof host - 1);
    return std::string(prefix) + host;
}

std::string StoreSandbox::scramble(const std::string& bytes, const std::string& key) {
    std::string out = bytes;
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
    }
    return out;
}
