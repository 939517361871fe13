#include "support/EnvGuard.h"

#include <cstdlib>

namespace testsupport {

// Each name's earlier value, or none when it was unset, is kept before the new value is set, and
// the destructor sets or unsets each name back from these.
EnvGuard::EnvGuard(const Values& values) {
    for (const auto& [name, value] : values) {
        const char* old = std::getenv(name.c_str());
        // A map holds one entry per name, so repeating a name in the input is not possible.
        saved[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        set(name, value);
    }
}

EnvGuard::~EnvGuard() {
    for (const auto& [name, value] : saved) {
        set(name, value);
    }
}

void EnvGuard::set(const std::string& name, const std::optional<std::string>& value) {
    // No value means the variable is removed, not set to an empty string.
    if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
}

} // namespace testsupport
