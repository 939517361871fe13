#include "support/EnvGuard.h"

#include <cstdlib>

namespace testsupport {

EnvGuard::EnvGuard(std::string variable, const std::optional<std::string>& value)
    : name(std::move(variable)) {
    if (const char* old = std::getenv(name.c_str())) {
        saved = old;
    }
    set(name, value);
}

EnvGuard::~EnvGuard() {
    set(name, saved);
}

void EnvGuard::set(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
}

} // namespace testsupport
