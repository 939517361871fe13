#include "StoreSandbox.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

std::set<std::string> StoreSandbox::storeEntries() const {
    std::set<std::string> names;
    // directory_iterator leaves out "." and "..", and throws when the store folder does not exist
    // yet.
    for (const auto& entry : std::filesystem::directory_iterator(storeFolder())) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::string StoreSandbox::keyWith(std::string_view prefix) {
    // The buffer is zeroed and gethostname gets one byte less than its size, so the name stays
    // NUL-terminated even when cut short.
    char host[HOST_NAME_MAX + 1] = {};
    ::gethostname(host, sizeof host - 1);
    // For example, prefix "Abc" on host "box" gives "Abcbox".
    return std::string(prefix) + host;
}

std::string StoreSandbox::scramble(const std::string& bytes, const std::string& key) {
    std::string out = bytes;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Byte i takes key byte i mod key size: with a 3-byte key, byte 4 uses key[1]; scrambling
        // twice gives the input back.
        out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
    }
    return out;
}
