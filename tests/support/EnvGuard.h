#pragma once

#include <optional>
#include <string>

namespace testsupport {

// Sets an environment variable, or unsets it when given none, and puts it back as it was when it goes.
class EnvGuard {
public:
    EnvGuard(std::string name, const std::optional<std::string>& value);
    ~EnvGuard();
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    static void set(const std::string& name, const std::optional<std::string>& value);

    std::string name;
    std::optional<std::string> saved;
};

} // namespace testsupport
