#include "support/Sandbox.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace testsupport {

Sandbox::Sandbox()
    : folder(makeFolder()),
      variables({{"XDG_DATA_HOME", dataHome().string()}, {"XDG_CONFIG_HOME", configHome().string()}}) {}

Sandbox::~Sandbox() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::filesystem::path Sandbox::makeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-sandbox-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a sandbox folder");
    }
    return pattern;
}

} // namespace testsupport
